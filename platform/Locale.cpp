#include "platform/Locale.h"

namespace platform {

std::string DateToStr(const base::TDateTime& value, const Locale& locale) {
  return base::FormatPicture(value, locale.ShortDateFormat());
}

std::string TimeToStr(const base::TDateTime& value, const Locale& locale) {
  return base::FormatPicture(value, locale.LongTimeFormat());
}

std::string DateTimeToStr(const base::TDateTime& value, const Locale& locale) {
  std::string text = DateToStr(value, locale);
  if (value.hour != 0 || value.minute != 0 || value.second != 0) {
    text += ' ';
    text += TimeToStr(value, locale);
  }
  return text;
}

}  // namespace platform
