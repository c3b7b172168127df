#pragma once

#include <string>

#include "platform/Locale.h"

namespace platform::fake {

class FakeLocale : public Locale {
 public:
  FakeLocale() = default;
  FakeLocale(std::string date, std::string time)
      : shortDate(std::move(date)), longTime(std::move(time)) {}
  std::string ShortDateFormat() const override { return shortDate; }
  std::string LongTimeFormat() const override { return longTime; }

  std::string shortDate = "M/d/yyyy";
  std::string longTime = "h:mm:ss tt";
};

}  // namespace platform::fake
