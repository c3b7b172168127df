#pragma once

#include "platform/Clock.h"
#include "platform/Locale.h"

namespace platform::win32 {

class Win32Clock : public Clock {
 public:
  uint32_t TickCount() const override;
  base::TDateTime Now() const override;
};

// The user's regional formats, read each time so that a change in the control panel counts.
class Win32Locale : public Locale {
 public:
  std::string ShortDateFormat() const override;
  std::string LongTimeFormat() const override;
};

}  // namespace platform::win32
