// Runs under Wine: the shortcut bit is switched without touching the feature.
#include "platform/win32/Win32AccessibilityShortcuts.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

// Wine reads these settings but refuses to change them; there the test shows that a refusal is
// reported and changes nothing. On Windows the shortcut goes off and on again.
TEST(Win32AccessibilityShortcuts, SwitchesOnlyTheShortcutOfEachFeatureOrReportsTheRefusal) {
  Win32AccessibilityShortcuts shortcuts;
  for (const AccessFeature feature :
       {AccessFeature::StickyKeys, AccessFeature::FilterKeys, AccessFeature::ToggleKeys}) {
    SCOPED_TRACE(static_cast<int>(feature));
    const std::optional<AccessFeatureState> before = shortcuts.State(feature);
    ASSERT_TRUE(before.has_value());
    for (const bool on : {!before->hotKeyOn, before->hotKeyOn}) {
      const bool switched = shortcuts.SetHotKey(feature, on);
      const std::optional<AccessFeatureState> now = shortcuts.State(feature);
      ASSERT_TRUE(now.has_value());
      EXPECT_EQ(now->hotKeyOn, switched ? on : before->hotKeyOn);
      EXPECT_EQ(now->featureOn, before->featureOn);
    }
  }
}

}  // namespace
}  // namespace platform::win32
