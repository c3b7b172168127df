#include "ui/Application.h"

#include "base/Exception.h"
#include "platform/CallbackErrors.h"

namespace ui {

Application& Application::Instance() {
  static Application application;
  return application;
}

Application::Application() : instance_(GetModuleHandleA(nullptr)) {
  // Timers and hooks of the platform layer report their escaped exceptions here.
  platform::SetCallbackErrorHandler([this](const std::exception& e) { ShowException(e); });
}

void Application::Dispatch(MSG& message) {
  // Tab, the arrow keys, Return and Escape move between controls of whichever of our windows
  // is active, as in a dialog.
  HWND active = GetActiveWindow();
  if (active != nullptr && IsDialogMessageA(active, &message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void Application::Run() {
  MSG message;
  while (!terminated_) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      terminated_ = true;
      break;
    }
    Dispatch(message);
  }
}

void Application::ProcessMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      terminated_ = true;
      break;
    }
    Dispatch(message);
  }
}

void Application::Minimize() {
  if (main_ != nullptr) ShowWindow(main_, SW_MINIMIZE);
}

void Application::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

void Application::ShowException(const std::exception& error) {
  const auto* own = dynamic_cast<const base::Exception*>(&error);
  ShowException(own != nullptr ? own->Message().c_str() : error.what());
}

void Application::ShowException(const char* what) {
  MessageBoxA(GetActiveWindow(), what, title_.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace ui
