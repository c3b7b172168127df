#pragma once
// Pieces of delimited text: every server line, list item and exchange-file line is a run of
// "^"-separated pieces numbered from 1, and its callers rely on the exact empty results below.

#include <string>
#include <string_view>

namespace base {

inline constexpr const char* kPieceDelimiter = "^";

// The Index-th (1-based) piece of Text between occurrences of Delimiter. A text without the
// delimiter is its own first piece; a piece past the last delimiter, or any piece of an empty
// delimiter beyond the first, is empty.
std::string Piece(std::string_view text, std::string_view delimiter, int index);

}  // namespace base
