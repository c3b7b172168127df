#pragma once
// The message boxes of the session driver, as its logic sees them: a plain message under the
// application title, an error dialog, a warning with OK or with Yes and No, and the standard
// error box for an exception that ended a handler.

#include <exception>
#include <string>

namespace session {

class SessionDialogs {
 public:
  virtual ~SessionDialogs() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void ErrorDialog(const std::string& text) = 0;
  virtual void Warning(const std::string& text) = 0;
  // True unless the answer was No.
  virtual bool WarningYesNo(const std::string& text) = 0;
  virtual void ShowException(const std::exception& error) = 0;
};

}  // namespace session
