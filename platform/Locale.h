#pragma once
// Port: the workstation's regional formats, as picture strings of the system's own kind
// ("M/d/yyyy", "h:mm:ss tt"; text in single quotes is literal), and the date and time texts
// they give.

#include <string>

#include "base/DateTime.h"

namespace platform {

class Locale {
 public:
  virtual ~Locale() = default;
  virtual std::string ShortDateFormat() const = 0;
  virtual std::string LongTimeFormat() const = 0;
};

// The date in the short date format and the time in the long time format of the workstation.
std::string DateToStr(const base::TDateTime& value, const Locale& locale);
std::string TimeToStr(const base::TDateTime& value, const Locale& locale);
// Both, separated by a blank (the time is left out at midnight, as the system does).
std::string DateTimeToStr(const base::TDateTime& value, const Locale& locale);

}  // namespace platform
