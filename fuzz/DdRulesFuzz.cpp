// Values and screens as a client sends them reach the server's type rules and screen parser.
// The first byte picks a field of file 604; the rest is the value, and also a screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kestro/dd/Dictionary.h"
#include "kestro/dd/Screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestro::dd;
  static const Dictionary dict = Dictionary::Standard();
  static const FileDef& file = *dict.File("604");
  if (size == 0) return 0;
  const FieldDef& field = file.fields[data[0] % file.fields.size()];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  PointerLookup lookup;
  lookup.exists = [](const std::string&, const std::string& ien) { return ien == "1"; };
  lookup.byName = [](const std::string&, const std::string&) { return std::vector<std::string>{}; };
  lookup.name = [](const std::string&, const std::string&) { return std::string("NAME"); };
  lookup.passes = [](const std::string&, const std::string&, const std::string&) { return true; };

  std::string reason;
  if (const auto converted = ToInternal(field, text, lookup, 20240305, reason)) {
    // What the validator hands out, the filer must take back.
    if (!IsValidInternal(field, converted->internal, lookup, reason)) __builtin_trap();
    ToExternal(field, converted->internal, lookup);
  }
  IsValidInternal(field, text, lookup, reason);
  const int date = ParseDate(text, 20240305);
  if (date != 0 && ParseDate(std::to_string(date), 0) != date) __builtin_trap();
  if (const auto screen = Screen::Parse(text, reason)) screen->Passes(text);
  return 0;
}
