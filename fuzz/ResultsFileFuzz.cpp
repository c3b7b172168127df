// The interview program's results file is outside input: any bytes must be read without a
// fault, only a NUL byte, the size or an overlong line refuses the file, and what is taken
// must be lines that say again exactly what the file said.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "session/ResultsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const session::ResultsLines read = session::SplitResults(bytes);
  if (!read.refusal.empty()) {
    if (!read.lines.empty()) std::abort();
    // Only the whole-file harms refuse a file: a NUL byte, its size, or a line too long.
    bool longLine = false;
    size_t run = 0;
    for (const char c : bytes) {
      run = c == '\r' || c == '\n' ? 0 : run + 1;
      longLine = longLine || run > session::kMaxResultsLineBytes;
    }
    if (bytes.find('\0') == std::string_view::npos && size <= session::kMaxResultsBytes &&
        !longLine)
      std::abort();
    return 0;
  }
  std::string joined;
  for (const std::string& line : read.lines) {
    if (line.size() > session::kMaxResultsLineBytes) std::abort();
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
    joined += line + "\r\n";
  }
  // Written back with CR LF after every line, the file reads as the same lines.
  if (session::SplitResults(joined).lines != read.lines) std::abort();
  return 0;
}
