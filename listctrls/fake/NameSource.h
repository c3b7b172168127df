#pragma once
// An in-memory stand-in for the server's person pages: sorted 'IEN^NAME' lines, answered a
// page at a time forward (after the start text) or backward (before it, newest first, as the
// server sends them).

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Strings.h"

namespace listctrls::fake {

class NameSource {
 public:
  explicit NameSource(std::vector<std::string> names, int pageSize = 44) : page_(pageSize) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return base::CompareText(a, b) < 0;
    });
    for (size_t i = 0; i < names.size(); ++i) {
      names_.push_back(base::UpperCase(names[i]));
      lines_.push_back(std::to_string(i + 1) + "^" + names[i]);
    }
  }

  // Names such as 'ABBOTT,ADA 00017', spread over the alphabet, in sorted order.
  static std::vector<std::string> Generated(int count) {
    static const char* const last[] = {
        "AARON",   "ABBOTT", "BAKER",  "CARTER", "DAVIS",  "EVANS",  "FISHER", "GARCIA", "HARRIS",
        "IRWIN",   "JONES",  "KING",   "LEWIS",  "MILLER", "NELSON", "OWENS",  "PARKER", "QUINN",
        "ROBERTS", "SMITH",  "TAYLOR", "UPTON",  "VANCE",  "WALKER", "YOUNG",  "ZIMMER"};
    static const char* const first[] = {"ADA",  "BEN",  "CLARA", "DAN", "EVE",
                                        "FRED", "GWEN", "HUGO",  "IDA", "JOHN"};
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, " %05d", i);
      out.push_back(std::string(last[i % 26]) + "," + first[(i / 26) % 10] + number);
    }
    return out;
  }

  std::vector<std::string> Page(const std::string& start, int direction) {
    ++requests;
    std::vector<std::string> out;
    if (direction > 0) {
      auto it = std::upper_bound(
          names_.begin(), names_.end(), start,
          [](const std::string& s, const std::string& n) { return base::CompareText(s, n) < 0; });
      for (int k = 0; k < page_ && it != names_.end(); ++k, ++it)
        out.push_back(lines_[static_cast<size_t>(it - names_.begin())]);
    } else {
      auto it = start.empty() ? names_.end()
                              : std::lower_bound(names_.begin(), names_.end(), start,
                                                 [](const std::string& n, const std::string& s) {
                                                   return base::CompareText(n, s) < 0;
                                                 });
      for (int k = 0; k < page_ && it != names_.begin(); ++k) {
        --it;
        out.push_back(lines_[static_cast<size_t>(it - names_.begin())]);
      }
    }
    return out;
  }

  size_t Size() const { return names_.size(); }
  const std::string& Name(size_t i) const { return names_[i]; }
  int requests = 0;

 private:
  int page_;
  std::vector<std::string> names_;
  std::vector<std::string> lines_;
};

}  // namespace listctrls::fake
