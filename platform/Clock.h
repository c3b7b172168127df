#pragma once
// Port: time. The tick count is milliseconds since start of the system and wraps like the
// system's 32-bit counter; Now is the local calendar time.

#include <cstdint>

#include "base/DateTime.h"

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t TickCount() const = 0;
  virtual base::TDateTime Now() const = 0;
};

}  // namespace platform
