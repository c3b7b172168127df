#pragma once
// Text helpers with the workstation's single-byte rules: only a to z change case, and every
// character up to the blank counts as white space when trimming.

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Converts a decimal (or "$"/"0x" hexadecimal) 32-bit integer; leading blanks and a sign are
// allowed, nothing else. Any other text raises EConvertError
// "'%s' is not a valid integer value" with the text.
int32_t StrToInt(const std::string& text);
int32_t StrToIntDef(const std::string& text, int32_t fallback);
bool TryStrToInt(const std::string& text, int32_t& value);
int64_t StrToInt64(const std::string& text);
bool TryStrToInt64(const std::string& text, int64_t& value);
std::string IntToStr(int64_t value);

// Removes blanks and control characters (codes 0 to 32) from the ends.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Upper- and lower-casing of a to z only; other bytes stay as they are.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Comparison ignoring the case of a to z: <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
inline bool SameText(std::string_view a, std::string_view b) {
  return CompareText(a, b) == 0;
}

}  // namespace base
