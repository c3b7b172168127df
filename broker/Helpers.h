#pragma once
// The small helpers everything above the transport shares: pieces of "^"-delimited server
// lines, the code substitution, and the registry string settings.

#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace broker {

inline constexpr const char* kPieceDelimiter = "^";

// The Index-th (1-based) piece of Text between occurrences of Delimiter. A text without the
// delimiter is its own first piece; a piece past the last delimiter, or any piece of an empty
// delimiter beyond the first, is empty.
std::string Piece(std::string_view text, std::string_view delimiter, int index);

// Substitutes each character found in fromTable by the one at the same place in toTable.
std::string Translate(std::string_view text, std::string_view fromTable, std::string_view toTable);

// Scrambles a code for the wire: row markers at both ends, two characters longer than text.
std::string Encrypt(std::string_view text);

// Registry string settings; a key that cannot be opened reads empty and is not written.
std::string RegReadStr(platform::Registry& registry, platform::RootKey root,
                       const std::string& keyPath, const std::string& valueName);
void RegWriteStr(platform::Registry& registry, platform::RootKey root, const std::string& keyPath,
                 const std::string& valueName, const std::string& value);
// The stored value; when it is empty or missing, the default is stored and returned.
std::string RegReadStrDefault(platform::Registry& registry, platform::RootKey root,
                              const std::string& keyPath, const std::string& valueName,
                              const std::string& defaultValue);

inline std::string IfThenStr(bool condition, const std::string& whenTrue,
                             const std::string& whenFalse) {
  return condition ? whenTrue : whenFalse;
}

}  // namespace broker
