// Launch arguments and server lines reach the integer conversion and Piece unchecked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Exception.h"
#include "base/Piece.h"
#include "base/Strings.h"
#include "broker/CodeRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  try {
    const int32_t value = base::StrToInt(input);
    // A number that converts must convert back to itself modulo the accepted spellings.
    if (base::StrToInt(base::IntToStr(value)) != value) __builtin_trap();
  } catch (const base::EConvertError&) {
  }
  // Split the input into text, delimiter and index and take pieces of every kind.
  const size_t cut = input.find('\n');
  const std::string text = input.substr(0, cut);
  const std::string delimiter = cut == std::string::npos ? "^" : input.substr(cut + 1, 3);
  for (int index = -1; index < 6; ++index) {
    const std::string piece = base::Piece(text, delimiter, index);
    if (piece.size() > text.size()) __builtin_trap();
  }
  std::string back;
  const std::string code = broker::Encrypt(text);
  if (!broker::Decrypt(code, back) || back != text) __builtin_trap();
  return 0;
}
