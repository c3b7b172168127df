#include "session/ResultsFile.h"

namespace session {

ResultsLines SplitResults(std::string_view bytes) {
  ResultsLines out;
  if (bytes.size() > kMaxResultsBytes) {
    out.refusal = "it is larger than 1 MB";
    return out;
  }
  // Other control characters are the filing's concern, value by value.
  if (bytes.find('\0') != std::string_view::npos) {
    out.refusal = "it holds NUL bytes";
    return out;
  }
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    if (end - start > kMaxResultsLineBytes) {
      out.refusal = "line " + std::to_string(out.lines.size() + 1) + " is longer than " +
                    std::to_string(kMaxResultsLineBytes) + " characters";
      out.lines.clear();
      return out;
    }
    out.lines.emplace_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return out;
}

}  // namespace session
