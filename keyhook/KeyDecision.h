#pragma once
// What the keyboard hook does with one key event, apart from the system calls: whether the
// key is swallowed, how many Escape press-and-release pairs answer it, and whether it counts.
// The functions here allocate nothing and never throw: they run on every keystroke of the desktop.

#include <cstdint>
#include <string_view>

namespace keyhook {

// The longest key name the hook reads (its buffer holds 100 characters with the terminator).
inline constexpr std::size_t kMaxKeyName = 99;

struct KeyDecision {
  bool swallowed = false;
  // An Escape pair sent before anything else: for the Windows keys and the arrows, which can
  // open a menu or move out of the interview on a press as well as a release.
  bool nameEscape = false;
  // A released swallowed key: the count grows by one, then one more Escape pair follows.
  bool counted = false;

  int EscapePairs() const noexcept { return (nameEscape ? 1 : 0) + (counted ? 1 : 0); }
  bool operator==(const KeyDecision&) const = default;
};

// True for the names swallowed whatever the virtual key (compared as whole texts, case matters).
bool IsSwallowedName(std::string_view name) noexcept;

// The decision for a key with the given name (as the system names it from the key data, at
// most kMaxKeyName characters are looked at), virtual-key code and key data.
KeyDecision DecideKey(std::string_view name, uint64_t virtualKey, uint32_t keyData) noexcept;

// The hook codes of a key event: 0 when the program takes the key from its queue, 3 when it
// only peeks at it and leaves it there.
inline constexpr int kHcAction = 0;
inline constexpr int kHcNoRemove = 3;

// What one thread keeps from one hook call to the next: the swallowed key it last answered
// on a peek, so that seeing that same keystroke again does not answer or count it twice.
struct PeekedKey {
  bool held = false;
  uint64_t virtualKey = 0;
  uint32_t keyData = 0;
  bool operator==(const PeekedKey&) const = default;
};

// What the hook acts through, so that the sequence of one event can be checked without a system.
class KeyActions {
 public:
  virtual void SendEscapePair() noexcept = 0;
  virtual void AddKeyCount() noexcept = 0;
  virtual intptr_t CallNextHook(int code, uint64_t virtualKey, int64_t keyData) noexcept = 0;

 protected:
  ~KeyActions() = default;
};

// Runs one hook call: the decision, its Escape pairs and count in order, and the result
// (-1 swallows, 0 passes; for a negative code the next hook's result replaces either).
// `peeked` is the calling thread's own: read and updated here, every keystroke acts once.
intptr_t HandleKey(int code, uint64_t virtualKey, int64_t keyData, std::string_view name,
                   PeekedKey& peeked, KeyActions& actions) noexcept;

}  // namespace keyhook
