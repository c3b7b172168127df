#pragma once
// Text that must leave no copy behind: the codes a user types to sign on. Every buffer that
// held it is zeroed before it goes back to the heap (or, for a short text, before the holder
// itself goes), so a later read of released memory finds nothing.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Zeroes the bytes in a way the optimiser keeps even when nothing reads them afterwards.
void WipeBytes(void* data, size_t size);
// Zeroes every byte the string holds, its spare capacity included, and empties it.
void WipeString(std::string& text);

class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string_view text) { Append(text); }
  // Takes the text over and wipes the source, whose short-text buffer a move would leave as is.
  explicit SecretText(std::string&& text);
  SecretText(SecretText&& other) noexcept;
  SecretText& operator=(SecretText&& other) noexcept;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { Wipe(); }

  // Appends without leaving the old buffer behind when the text has to grow.
  SecretText& Append(std::string_view text);
  SecretText& Append(char c) { return Append(std::string_view(&c, 1)); }
  void Wipe() { WipeString(text_); }

  std::string_view View() const { return text_; }
  // For the one place that must hand the characters on (a field, a call's parameter); the
  // receiver is then the one to wipe them.
  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }
  size_t Size() const { return text_.size(); }
  bool operator==(std::string_view other) const { return View() == other; }

 private:
  std::string text_;
};

}  // namespace base
