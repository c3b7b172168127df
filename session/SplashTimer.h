#pragma once
// The splash window's minimum time on screen, apart from the window itself: the tick count
// taken when it appeared, and a wait that keeps window messages running.

#include <cstdint>
#include <functional>

#include "platform/Clock.h"
#include "session/Splash.h"

namespace session {

// How many of ms milliseconds are still to pass after shownAt, by two readings of the wrapping
// 32-bit counter: 0 once they have passed.
inline uint32_t TicksLeft(uint32_t shownAt, uint32_t now, uint32_t ms) {
  const uint32_t passed = now - shownAt;
  return passed >= ms ? 0 : ms - passed;
}

class TimedSplash : public SplashControl {
 public:
  // shownAt: the tick count taken before the window appeared; pump lets waiting window
  // messages run and may then sleep, for at most the milliseconds it is given (what is left of
  // the wait), until a message comes; release removes the window.
  TimedSplash(const platform::Clock& clock, uint32_t shownAt,
              std::function<void(uint32_t left)> pump, std::function<void()> release);
  void CloseSplashAfter(uint32_t ms) override;
  bool Released() const { return released_; }

 private:
  const platform::Clock& clock_;
  std::function<void(uint32_t)> pump_;
  std::function<void()> release_;
  uint32_t shownAt_;
  bool released_ = false;
};

}  // namespace session
