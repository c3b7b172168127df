#include "broker/win32/Win32BrokerUi.h"

#include "platform/MessageWait.h"

#include <windows.h>

#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace broker::win32 {

void Win32BrokerUi::SetBusyCursor(bool busy) {
  SetCursor(LoadCursor(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void Win32BrokerUi::ProcessMessages() {
  // A pass of the loop in the middle of the broker's work: what its messages start waits, as
  // in any wait, until the work has ended.
  const platform::MessageWaitScope waiting;
  ui::Application::Instance().ProcessMessages();
}

void Win32BrokerUi::ShowMessage(const std::string& text) {
  ui::ShowMessage(text);
}

void Win32BrokerUi::ShowWarning(const std::string& text) {
  ui::WarningDialog(text);
}

}  // namespace broker::win32
