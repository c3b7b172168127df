#include "ui/Dialogs.h"

#include <windows.h>

#include "ui/Application.h"

namespace ui {
namespace {

int ShowBox(const std::string& text, const char* caption, UINT flags) {
  return MessageBoxA(GetActiveWindow(), text.c_str(), caption, flags | MB_TASKMODAL);
}

}  // namespace

void ShowMessage(const std::string& text) {
  ShowBox(text, Application::Instance().Title().c_str(), MB_OK);
}

void ErrorDialog(const std::string& text) {
  ShowBox(text, kErrorCaption, MB_OK | MB_ICONERROR);
}

ModalResult WarningDialog(const std::string& text, WarningButtons buttons) {
  if (buttons == WarningButtons::YesNo) {
    return ShowBox(text, kWarningCaption, MB_YESNO | MB_ICONWARNING) == IDYES ? ModalResult::Yes
                                                                              : ModalResult::No;
  }
  ShowBox(text, kWarningCaption, MB_OK | MB_ICONWARNING);
  return ModalResult::Ok;
}

}  // namespace ui
