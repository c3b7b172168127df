#include "session/SplashTimer.h"

namespace session {

TimedSplash::TimedSplash(const platform::Clock& clock, uint32_t shownAt,
                         std::function<void(uint32_t)> pump, std::function<void()> release)
    : clock_(clock), pump_(std::move(pump)), release_(std::move(release)), shownAt_(shownAt) {}

void TimedSplash::CloseSplashAfter(uint32_t ms) {
  if (released_) return;
  // Whatever goes wrong while waiting, the splash must not outlive the start-up.
  try {
    for (uint32_t left; (left = TicksLeft(shownAt_, clock_.TickCount(), ms)) > 0;) pump_(left);
  } catch (...) {
  }
  released_ = true;
  release_();
}

}  // namespace session
