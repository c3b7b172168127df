#include "base/Piece.h"

namespace base {

std::string Piece(std::string_view text, std::string_view delimiter, int index) {
  // Search the text with the delimiter appended, through windows as long as the text itself,
  // so the appended delimiter only ends a last piece that follows a real one.
  std::string search;
  search.reserve(text.size() + delimiter.size());
  search.append(text);
  search.append(delimiter);
  const std::string_view all(search);
  const size_t n = text.size();

  size_t from = 0;   // 0-based start of the next window
  size_t start = 0;  // 0-based start of the current piece
  size_t p = 0;      // 1-based place of the delimiter in the last window, 0 when absent
  int found = 0;
  do {
    p = 0;
    if (!delimiter.empty() && from < all.size()) {
      const std::string_view window = all.substr(from, n);
      const size_t at = window.find(delimiter);
      if (at != std::string_view::npos) p = at + 1;
    }
    if (p > 0) {
      ++found;
      start = from;
      from = from + p - 1 + delimiter.size();
    }
  } while (found != index && p != 0);

  if (p > 0) return std::string(text.substr(start, p - 1));
  if (found > 0 || index > 1) return std::string();
  return std::string(text);
}

}  // namespace base
