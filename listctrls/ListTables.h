#pragma once
// Piece and tab tables of the list box, and the shown text built from an item's pieces.

#include <string>
#include <string_view>
#include <vector>

namespace listctrls {

inline constexpr size_t kMaxTableEntries = 40;
// The native text of an item is read back through a buffer of this size.
inline constexpr size_t kNativeTextLimit = 4096;

// Splits a comma list, trims each part and converts it (0 for anything that is not a number);
// keeps values above 0 (and below 0 when negatives are allowed); stops at 40 values.
std::vector<int> ParseNumberList(std::string_view text, bool allowNegative);

// The same for tab positions, which must grow in magnitude and never repeat a neighbour;
// otherwise raises "Tab positions must be in ascending order".
std::vector<int> ParseTabPositions(std::string_view text);

// The numbers joined by "," without spaces.
std::string JoinNumbers(const std::vector<int>& numbers);

// Piece n (from 1) of text: the text between the (n-1)-th and the n-th delimiter; empty when
// the text has fewer than n-1 delimiters or n < 1.
std::string_view PieceOf(std::string_view text, char delimiter, int n);

// The shown text: the whole text when pieces is empty, else each listed piece followed by the
// separator, with trailing characters of code 32 or below removed. Cut below the native limit.
std::string ShownTextFor(std::string_view text, const std::vector<int>& pieces, char delimiter,
                         char separator);

// Tab stops given in one unit, converted for a font of average character width avg.
struct TabTables {
  std::vector<int> characters;
  std::vector<int> pixels;
  std::vector<int> dialogUnits;  // what the native control takes
};
TabTables ConvertTabs(const std::vector<int>& positions, bool inPixels, int avg);

}  // namespace listctrls
