#pragma once
// The splash window's lifetime: shown at the program's start, removed by the show sequence
// once it has been up for a minimum time.

#include <cstdint>

namespace session {

class SplashControl {
 public:
  virtual ~SplashControl() = default;
  // Lets window messages run until ms milliseconds have passed since the splash appeared (the
  // 32-bit tick counts' difference, unsigned), then removes it. Nothing when there is none.
  virtual void CloseSplashAfter(uint32_t ms) = 0;
};

}  // namespace session
