// Piece and tab lists come from forms and callers as free text; item lines come from the
// server. Neither may make the list box read outside its texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Exception.h"
#include "listctrls/ListTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\n');
  const std::string list = input.substr(0, cut);
  const std::string line = cut == std::string::npos ? input : input.substr(cut + 1);
  const auto pieces = listctrls::ParseNumberList(list, false);
  if (pieces.size() > listctrls::kMaxTableEntries) __builtin_trap();
  for (int p : pieces)
    if (p <= 0) __builtin_trap();
  try {
    const auto tabs = listctrls::ParseTabPositions(list);
    const auto t = listctrls::ConvertTabs(tabs, !line.empty() && line[0] == 'p', 7);
    if (t.pixels.size() != tabs.size() || t.characters.size() != tabs.size()) __builtin_trap();
  } catch (const base::Exception&) {
  }
  const char delimiter = line.empty() ? '^' : line[0];
  const std::string shown = listctrls::ShownTextFor(line, pieces, delimiter, '\t');
  if (shown.size() >= listctrls::kNativeTextLimit) __builtin_trap();
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) <= 32 && !pieces.empty())
    __builtin_trap();
  return 0;
}
