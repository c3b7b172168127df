#pragma once
// The exception root of the whole system. Every error the programs raise carries a Message
// that is shown to the user as it stands, so the text is kept apart from what().

#include <exception>
#include <string>

namespace base {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not a number where a number is wanted.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// An index outside a list.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

// printf-style formatting into a std::string (the message texts use %d and %s).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace base
