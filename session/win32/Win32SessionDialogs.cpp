#include "session/win32/Win32SessionDialogs.h"

#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace session::win32 {

void Win32SessionDialogs::ShowMessage(const std::string& text) {
  ui::ShowMessage(text);
}

void Win32SessionDialogs::ErrorDialog(const std::string& text) {
  ui::ErrorDialog(text);
}

void Win32SessionDialogs::Warning(const std::string& text) {
  ui::WarningDialog(text, ui::WarningButtons::Ok);
}

bool Win32SessionDialogs::WarningYesNo(const std::string& text) {
  return ui::WarningDialog(text, ui::WarningButtons::YesNo) != ui::ModalResult::No;
}

void Win32SessionDialogs::ShowException(const std::exception& error) {
  ui::Application::Instance().ShowException(error);
}

}  // namespace session::win32
