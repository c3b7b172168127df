#pragma once
// A clock that moves only when a test moves it.

#include "platform/Clock.h"

namespace platform::fake {

class FakeClock : public Clock {
 public:
  uint32_t TickCount() const override { return ticks; }
  base::TDateTime Now() const override { return now; }
  void Advance(uint32_t milliseconds) { ticks += milliseconds; }

  uint32_t ticks = 1000;
  base::TDateTime now{2024, 3, 5, 14, 7, 9, 0};
};

}  // namespace platform::fake
