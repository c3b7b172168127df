#pragma once
// Entry paths ("123," for entry 123 of a top-level file) and small text checks shared by the
// components.

#include <string>
#include <string_view>

namespace dbaccess {

// An empty path stays empty; otherwise a trailing comma is added when missing.
std::string NormalizeIENS(std::string_view text);

// The number of "^"-delimited pieces: the carets plus one.
int PieceCount(std::string_view line);

inline bool IsNull(std::string_view text) {
  return text.empty();
}

// Raises ENullParam "\"Required Parameter\" is null" for an empty text.
bool CheckNotNull(std::string_view text);

}  // namespace dbaccess
