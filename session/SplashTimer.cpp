#include "session/SplashTimer.h"

namespace session {

TimedSplash::TimedSplash(const platform::Clock& clock, uint32_t shownAt,
                         std::function<void(uint32_t)> pump, std::function<void()> release)
    : clock_(clock), pump_(std::move(pump)), release_(std::move(release)), shownAt_(shownAt) {}

void TimedSplash::CloseSplashAfter(uint32_t ms) {
  if (released_) return;
  // Whatever goes wrong while waiting, the splash must not outlive the start-up.
  try {
    for (;;) {
      const uint32_t passed = clock_.TickCount() - shownAt_;
      if (passed >= ms) break;
      pump_(ms - passed);
    }
  } catch (...) {
  }
  released_ = true;
  release_();
}

}  // namespace session
