#include "platform/FormKeys.h"

#include <algorithm>
#include <cctype>

namespace platform {

const char* TextOf(std::span<const ControlEntry> controls, std::string_view name) {
  for (const ControlEntry& c : controls) {
    if (name == c.name) return c.text;
  }
  return "";
}

char Mnemonic(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

std::string SpokenText(std::string_view text) {
  std::string spoken;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    spoken += text[i];
  }
  return spoken;
}

std::vector<char> MnemonicClashes(std::span<const ControlEntry> controls,
                                  std::span<const char* const> menuTitles) {
  std::vector<char> seen, clashes;
  auto note = [&](const char* text) {
    const char m = Mnemonic(text);
    if (m == 0) return;
    if (std::find(seen.begin(), seen.end(), m) == seen.end()) {
      seen.push_back(m);
    } else if (std::find(clashes.begin(), clashes.end(), m) == clashes.end()) {
      clashes.push_back(m);
    }
  };
  for (const char* title : menuTitles) note(title);
  for (const ControlEntry& c : controls) note(c.text);
  return clashes;
}

bool StepsBack(const Box& from, const Box& to) {
  const bool above = to.bottom <= from.top;
  const bool below = to.top >= from.bottom;
  const bool right = to.left >= from.right;
  const bool left = to.right <= from.left;
  if (above) return !right;
  if (below) return false;
  return left;  // the same row
}

}  // namespace platform
