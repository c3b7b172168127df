#pragma once
// The driver's message boxes on Windows: the application's plain, error and warning boxes and
// its standard error box.

#include "session/SessionDialogs.h"

namespace session::win32 {

class Win32SessionDialogs : public SessionDialogs {
 public:
  void ShowMessage(const std::string& text) override;
  void ErrorDialog(const std::string& text) override;
  void Warning(const std::string& text) override;
  bool WarningYesNo(const std::string& text) override;
  void ShowException(const std::exception& error) override;
};

}  // namespace session::win32
