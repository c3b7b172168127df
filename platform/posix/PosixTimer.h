#pragma once
// Timers for the Linux programs, which have no message loop for a timer to call back from:
// they keep what they are set to and never fire. The command-line client makes its one call and
// ends long before the broker's keep-alive would come due.

#include <memory>

#include "platform/Timer.h"

namespace platform::posix {

class PosixTimer : public Timer {
 public:
  void SetInterval(uint32_t milliseconds) override { interval_ = milliseconds; }
  uint32_t Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Enabled() const override { return enabled_; }

 private:
  uint32_t interval_ = 1000;
  bool enabled_ = false;
};

class PosixTimerFactory : public TimerFactory {
 public:
  std::unique_ptr<Timer> CreateTimer() override { return std::make_unique<PosixTimer>(); }
};

}  // namespace platform::posix
