#pragma once
// The system's own shortcuts out of the interview. Windows acts on the Windows keys, Alt+Tab,
// Alt+Esc, Ctrl+Esc and Ctrl+Shift+Esc before any program takes a key off its queue, so the
// hook library never sees them in time; the low-level keyboard hook of the lock-down program
// sees every key first and swallows these. What it decides is here, apart from the system
// calls: allocation-free and noexcept, since it runs on every keystroke of the desktop.

#include <bitset>
#include <cstdint>

namespace lockdown {

// Virtual keys the filter looks at (the system's numbers).
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkLeftWindows = 0x5B;
inline constexpr uint32_t kVkRightWindows = 0x5C;

// One event as the low-level hook receives it.
struct SystemKeyEvent {
  uint32_t virtualKey = 0;
  bool released = false;
  // What the system says of the modifiers at this event (Alt from the event's own flags, Ctrl
  // from the key state); the filter also follows the modifiers through the events it sees.
  bool altDown = false;
  bool ctrlDown = false;
  // Sent by a program rather than typed: never counted. The hook library answers keys with
  // synthesised Escapes, which must not come back as keys of the patient's.
  bool injected = false;
  // The lock-down program's own check that the hook is still installed: swallowed, never counted.
  bool probe = false;
};

struct SystemKeyDecision {
  bool swallowed = false;
  // A swallowed release: the hook library never sees it, so the low-level hook adds it to the
  // library's count in its place. A key that passes is the library's to count.
  bool counted = false;
  bool operator==(const SystemKeyDecision&) const = default;
};

class SystemKeyFilter {
 public:
  SystemKeyDecision Decide(const SystemKeyEvent& event) noexcept;

 private:
  bool IsSystemCombination(const SystemKeyEvent& event) const noexcept;

  bool ctrlHeld_ = false;
  bool altHeld_ = false;
  // Keys whose press was swallowed: their release goes the same way, so that no program sees
  // a release without its press, nor a press without its release.
  std::bitset<256> swallowedDown_;
};

}  // namespace lockdown
