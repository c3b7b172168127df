#pragma once
// Calendar date and time of day, and their formatting by a picture (the workstation's own
// pictures are read through the Locale port, see platform/Locale.h).

#include <string>

namespace base {

struct TDateTime {
  int year = 1899;
  int month = 12;  // 1 to 12
  int day = 30;    // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  friend bool operator==(const TDateTime&, const TDateTime&) = default;
};

// Formats by a picture: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH, m mm, s ss, t tt;
// 'quoted' text is literal ('' is one quote); every other character is copied.
std::string FormatPicture(const TDateTime& value, const std::string& picture);

}  // namespace base
