#include "base/DateTime.h"

namespace base {
namespace {

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};

// Day of the week, 0 = Sunday (Sakamoto's method).
int DayOfWeek(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[(m - 1) % 12] + d) % 7;
}

std::string Pad(int value, size_t width) {
  std::string s = std::to_string(value < 0 ? -value : value);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

std::string MonthName(int m, bool abbreviated) {
  if (m < 1 || m > 12) return std::string();
  std::string name = kMonths[m - 1];
  return abbreviated ? name.substr(0, 3) : name;
}

}  // namespace

std::string FormatPicture(const TDateTime& v, const std::string& picture) {
  std::string out;
  size_t i = 0;
  const size_t n = picture.size();
  while (i < n) {
    const char c = picture[i];
    if (c == '\'') {
      ++i;
      while (i < n) {
        if (picture[i] == '\'') {
          if (i + 1 < n && picture[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += picture[i++];
      }
      continue;
    }
    size_t run = 1;
    while (i + run < n && picture[i + run] == c) ++run;
    switch (c) {
      case 'd':
        if (run == 1)
          out += std::to_string(v.day);
        else if (run == 2)
          out += Pad(v.day, 2);
        else {
          const std::string name = kDays[DayOfWeek(v.year, v.month < 1 ? 1 : v.month, v.day)];
          out += run == 3 ? name.substr(0, 3) : name;
        }
        break;
      case 'M':
        if (run == 1)
          out += std::to_string(v.month);
        else if (run == 2)
          out += Pad(v.month, 2);
        else
          out += MonthName(v.month, run == 3);
        break;
      case 'y':
        if (run <= 2)
          out += run == 1 ? std::to_string(v.year % 100) : Pad(v.year % 100, 2);
        else
          out += Pad(v.year, 4);
        break;
      case 'h': {
        int h = v.hour % 12;
        if (h == 0) h = 12;
        out += run == 1 ? std::to_string(h) : Pad(h, 2);
        break;
      }
      case 'H':
        out += run == 1 ? std::to_string(v.hour) : Pad(v.hour, 2);
        break;
      case 'm':
        out += run == 1 ? std::to_string(v.minute) : Pad(v.minute, 2);
        break;
      case 's':
        out += run == 1 ? std::to_string(v.second) : Pad(v.second, 2);
        break;
      case 't':
        out += run == 1 ? (v.hour < 12 ? "A" : "P") : (v.hour < 12 ? "AM" : "PM");
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

}  // namespace base
