#include "lockdown/SystemKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lockdown {
namespace {

constexpr uint32_t kCtrl = 0xA2, kAlt = 0xA4, kShift = 0xA0, kA = 0x41, kF4 = 0x73;

// One step of a key sequence: the key, pressed or released, and what the filter should do.
struct Step {
  uint32_t vk;
  bool released;
  const char* expect;  // "" passes, "S" swallowed, "S+" swallowed and counted
};

std::string Outcome(const SystemKeyDecision& d) {
  return std::string(d.swallowed ? "S" : "") + (d.counted ? "+" : "");
}

TEST(SystemKeys, SwallowsTheSystemShortcutsAndLetsEverythingElsePass) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"left Windows key alone", {{kVkLeftWindows, false, "S"}, {kVkLeftWindows, true, "S+"}}},
      {"Windows+R: the letter passes, the system never saw Windows",
       {{kVkRightWindows, false, "S"},
        {0x52, false, ""},
        {0x52, true, ""},
        {kVkRightWindows, true, "S+"}}},
      {"Alt+Tab",
       {{kAlt, false, ""}, {kVkTab, false, "S"}, {kVkTab, true, "S+"}, {kAlt, true, ""}}},
      {"Alt+Esc",
       {{kAlt, false, ""}, {kVkEscape, false, "S"}, {kVkEscape, true, "S+"}, {kAlt, true, ""}}},
      {"Ctrl+Esc",
       {{kCtrl, false, ""}, {kVkEscape, false, "S"}, {kVkEscape, true, "S+"}, {kCtrl, true, ""}}},
      {"Ctrl+Shift+Esc",
       {{kCtrl, false, ""},
        {kShift, false, ""},
        {kVkEscape, false, "S"},
        {kVkEscape, true, "S+"},
        {kShift, true, ""},
        {kCtrl, true, ""}}},
      {"Tab, Esc and letters alone pass",
       {{kVkTab, false, ""},
        {kVkTab, true, ""},
        {kVkEscape, false, ""},
        {kVkEscape, true, ""},
        {kA, false, ""},
        {kA, true, ""}}},
      {"Alt+F4 and Ctrl+A are the hook library's",
       {{kAlt, false, ""},
        {kF4, false, ""},
        {kF4, true, ""},
        {kAlt, true, ""},
        {kCtrl, false, ""},
        {kA, false, ""},
        {kA, true, ""},
        {kCtrl, true, ""}}},
      {"Alt let go before Tab: Tab's release goes the way of its press",
       {{kAlt, false, ""},
        {kVkTab, false, "S"},
        {kAlt, true, ""},
        {kVkTab, true, "S+"},
        {kVkTab, false, ""},
        {kVkTab, true, ""}}},
      {"Esc pressed before Ctrl passes, and so does its release",
       {{kVkEscape, false, ""}, {kCtrl, false, ""}, {kVkEscape, true, ""}, {kCtrl, true, ""}}},
      {"a Windows key held since before the hook: its release is swallowed",
       {{kVkLeftWindows, true, "S+"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemKeyFilter filter;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SystemKeyEvent e;
      e.virtualKey = c.steps[i].vk;
      e.released = c.steps[i].released;
      EXPECT_EQ(Outcome(filter.Decide(e)), c.steps[i].expect) << "step " << i;
    }
  }
}

TEST(SystemKeys, TheSystemsModifierStateCountsAsWellAsTheKeysSeen) {
  // Alt or Ctrl held since before the hook was installed: the system still reports them.
  SystemKeyFilter filter;
  EXPECT_EQ(Outcome(filter.Decide({kVkTab, false, true, false})), "S");
  EXPECT_EQ(Outcome(filter.Decide({kVkEscape, false, false, true})), "S");
  EXPECT_EQ(Outcome(filter.Decide({kVkEscape, true, false, true})), "S+") << "its press was";
}

TEST(SystemKeys, InjectedKeysAndProbesAreNeverCounted) {
  SystemKeyFilter filter;
  // The hook library's synthesised Escape while the patient holds Alt: swallowed, not counted.
  filter.Decide({kAlt, false});
  SystemKeyEvent escape{kVkEscape, false, false, false, true};
  EXPECT_EQ(Outcome(filter.Decide(escape)), "S");
  escape.released = true;
  EXPECT_EQ(Outcome(filter.Decide(escape)), "S");
  SystemKeyEvent probe{0xFC, false, false, false, true, true};
  EXPECT_EQ(Outcome(filter.Decide(probe)), "S");
  probe.released = true;
  EXPECT_EQ(Outcome(filter.Decide(probe)), "S");
  // Out-of-range keys pass untouched.
  EXPECT_EQ(Outcome(filter.Decide({0x1000, true})), "");
}

}  // namespace
}  // namespace lockdown
