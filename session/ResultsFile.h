#pragma once
// Reads the answers the interview program wrote back: the file's lines, or why they cannot be
// taken. The file comes from another program, so its size and its bytes are checked before
// anything of it reaches the server.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace session {

// Far above what an interview writes (217 short lines), far below what would strain the
// program; a line must fit one value of a remote call.
inline constexpr std::size_t kMaxResultsBytes = 1 << 20;
inline constexpr std::size_t kMaxResultsLineBytes = 1024;

struct ResultsLines {
  std::vector<std::string> lines;
  std::string refusal;  // why the file cannot be read as answers; empty when it can
};

// Lines end at carriage return, line feed or both; a break at the very end adds no line. A text
// larger than kMaxResultsBytes, with a NUL byte, or with a line longer than kMaxResultsLineBytes
// is refused. Other control characters stay in the lines: the filing trims them from the ends
// of each value and refuses a value that holds one inside.
ResultsLines SplitResults(std::string_view bytes);

}  // namespace session
