#pragma once
// Text helpers with the workstation's single-byte rules: only a to z change case, and every
// character up to the blank counts as white space when trimming.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// True for a text of one or more of the digits 0 to 9 and nothing else.
bool IsDigits(std::string_view text);

// The parts of text between occurrences of delimiter: one more part than there are
// delimiters, so an empty text is one empty part. A caller for whom an empty text means no
// parts at all says so itself. SplitView's parts point into text.
std::vector<std::string_view> SplitView(std::string_view text, char delimiter);
std::vector<std::string> Split(std::string_view text, char delimiter);

// Comparison ignoring the case of a to z: <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
inline bool SameText(std::string_view a, std::string_view b) {
  return CompareText(a, b) == 0;
}

// The first text when the condition holds, else the second.
inline std::string IfThenStr(bool condition, const std::string& whenTrue,
                             const std::string& whenFalse) {
  return condition ? whenTrue : whenFalse;
}

}  // namespace base
