#pragma once
// The splash window's minimum time on screen, apart from the window itself: the tick count
// taken when it appeared, and a wait that keeps window messages running.

#include <cstdint>
#include <functional>

#include "platform/Clock.h"
#include "session/Splash.h"

namespace session {

// Whether ms milliseconds have passed between two readings of the wrapping 32-bit counter.
inline bool TicksElapsed(uint32_t shownAt, uint32_t now, uint32_t ms) {
  return static_cast<uint32_t>(now - shownAt) >= ms;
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
