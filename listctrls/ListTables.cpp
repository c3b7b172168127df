#include "listctrls/ListTables.h"

#include <cstdint>

#include "base/Exception.h"
#include "base/Strings.h"

namespace listctrls {

std::vector<int> ParseNumberList(std::string_view text, bool allowNegative) {
  std::vector<int> values;
  size_t start = 0;
  while (start <= text.size() && values.size() < kMaxTableEntries) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string part = base::Trim(text.substr(start, comma - start));
    const int value = base::StrToIntDef(part, 0);
    if (value > 0 || (allowNegative && value < 0)) values.push_back(value);
    start = comma + 1;
  }
  return values;
}

std::vector<int> ParseTabPositions(std::string_view text) {
  std::vector<int> values = ParseNumberList(text, true);
  for (size_t i = 1; i < values.size(); ++i) {
    const int64_t before = values[i - 1] < 0 ? -int64_t{values[i - 1]} : values[i - 1];
    const int64_t now = values[i] < 0 ? -int64_t{values[i]} : values[i];
    if (now < before || values[i] == values[i - 1])
      throw base::Exception("Tab positions must be in ascending order");
  }
  return values;
}

std::string JoinNumbers(const std::vector<int>& numbers) {
  std::string out;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(numbers[i]);
  }
  return out;
}

std::string_view PieceOf(std::string_view text, char delimiter, int n) {
  if (n < 1) return {};
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t at = text.find(delimiter, start);
    if (at == std::string_view::npos) return {};
    start = at + 1;
  }
  size_t end = text.find(delimiter, start);
  if (end == std::string_view::npos) end = text.size();
  return text.substr(start, end - start);
}

std::string ShownTextFor(std::string_view text, const std::vector<int>& pieces, char delimiter,
                         char separator) {
  std::string shown;
  if (pieces.empty()) {
    shown.assign(text.substr(0, kNativeTextLimit - 1));
    return shown;
  }
  for (int n : pieces) {
    shown.append(PieceOf(text, delimiter, n));
    shown += separator;
    if (shown.size() >= kNativeTextLimit) break;
  }
  if (shown.size() >= kNativeTextLimit) shown.resize(kNativeTextLimit - 1);
  while (!shown.empty() && static_cast<unsigned char>(shown.back()) <= 32) shown.pop_back();
  return shown;
}

TabTables ConvertTabs(const std::vector<int>& positions, bool inPixels, int avg) {
  if (avg <= 0) avg = 1;
  TabTables t;
  for (int p : positions) {
    if (inPixels) {
      t.pixels.push_back(p);
      t.characters.push_back(p / avg);
      t.dialogUnits.push_back(static_cast<int>(int64_t{p} * 4 / avg));
    } else {
      t.characters.push_back(p);
      t.pixels.push_back(static_cast<int>(int64_t{p} * avg));
      t.dialogUnits.push_back(static_cast<int>(int64_t{p} * 4));
    }
  }
  return t;
}

}  // namespace listctrls
