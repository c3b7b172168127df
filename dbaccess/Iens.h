#pragma once
// Entry paths ("123," for entry 123 of a top-level file) and small text checks shared by the
// components.

#include <string>
#include <string_view>
#include <vector>

namespace dbaccess {

// An empty path stays empty; otherwise a trailing comma is added when missing.
std::string NormalizeIENS(std::string_view text);

// The number of "^"-delimited pieces: the carets plus one.
int PieceCount(std::string_view line);

// A reply line split at every delimiter once, for readers that take several pieces of it:
// asking for piece after piece of one line by its number searches the line from its start
// each time, which made a reader's cost grow with the square of the line. The pieces point
// into the line, which must outlive them.
class LinePieces {
 public:
  explicit LinePieces(std::string_view line, char delimiter = '^');
  LinePieces(const std::string&& line, char delimiter = '^') = delete;

  int Count() const { return static_cast<int>(pieces_.size()); }
  // The index-th piece from 1, as base::Piece gives it: empty past the last one.
  std::string operator[](int index) const;

 private:
  std::vector<std::string_view> pieces_;
};

inline bool IsNull(std::string_view text) {
  return text.empty();
}

// Raises ENullParam "\"Required Parameter\" is null" for an empty text.
bool CheckNotNull(std::string_view text);

}  // namespace dbaccess
