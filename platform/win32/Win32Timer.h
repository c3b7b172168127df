#pragma once
// Timers over the system's thread timers: they fire while the owning thread dispatches
// messages, like window timers.

#include "platform/Timer.h"

namespace platform::win32 {

class Win32TimerFactory : public TimerFactory {
 public:
  std::unique_ptr<Timer> CreateTimer() override;
};

}  // namespace platform::win32
