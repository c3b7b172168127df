#include "dbaccess/Iens.h"

#include <algorithm>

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

bool CheckNotNull(std::string_view text) {
  if (text.empty()) throw ENullParam("\"Required Parameter\" is null");
  return true;
}

}  // namespace dbaccess
