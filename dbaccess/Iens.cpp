#include "dbaccess/Iens.h"

#include <algorithm>

#include "base/Strings.h"
#include "dbaccess/Exceptions.h"

namespace dbaccess {

std::string NormalizeIENS(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out.back() != ',') out += ',';
  return out;
}

int PieceCount(std::string_view line) {
  return static_cast<int>(std::count(line.begin(), line.end(), '^')) + 1;
}

LinePieces::LinePieces(std::string_view line, char delimiter)
    : pieces_(base::SplitView(line, delimiter)) {}

std::string LinePieces::operator[](int index) const {
  if (index < 1 || index > Count()) return std::string();
  return std::string(pieces_[static_cast<size_t>(index - 1)]);
}

bool CheckNotNull(std::string_view text) {
  if (text.empty()) throw ENullParam("\"Required Parameter\" is null");
  return true;
}

}  // namespace dbaccess
