#pragma once
// Port: the workstation's regional formats, as picture strings of the system's own kind
// ("M/d/yyyy", "h:mm:ss tt"; text in single quotes is literal).

#include <string>

namespace platform {

class Locale {
 public:
  virtual ~Locale() = default;
  virtual std::string ShortDateFormat() const = 0;
  virtual std::string LongTimeFormat() const = 0;
};

}  // namespace platform
