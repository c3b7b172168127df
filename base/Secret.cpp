#include "base/Secret.h"

#include <algorithm>

namespace base {

void WipeBytes(void* data, size_t size) {
  // Stores through a volatile pointer are observable behaviour, so they are never dropped as
  // dead stores before the buffer is freed.
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) p[i] = 0;
}

void WipeString(std::string& text) {
  // Grow to the capacity first (no reallocation) so the bytes past the end are reached too.
  text.resize(text.capacity());
  WipeBytes(text.data(), text.size());
  text.clear();
}

SecretText::SecretText(std::string&& text) {
  Append(text);
  WipeString(text);
}

SecretText::SecretText(SecretText&& other) noexcept {
  // A move would leave a short text in the source's own buffer: swap, then wipe the source.
  text_.swap(other.text_);
  other.Wipe();
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
  if (this != &other) {
    Wipe();
    text_.swap(other.text_);
    other.Wipe();
  }
  return *this;
}

SecretText& SecretText::Append(std::string_view text) {
  const size_t needed = text_.size() + text.size();
  if (needed > text_.capacity()) {
    std::string grown;
    grown.reserve(std::max(needed, 2 * text_.capacity()));
    grown.append(text_);
    WipeString(text_);
    text_.swap(grown);
  }
  text_.append(text);
  return *this;
}

}  // namespace base
