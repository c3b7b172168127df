#include "session/win32/ApplicationWindow.h"

#include "ui/Application.h"

namespace session::win32 {

bool ApplicationWindow::CreateHidden(const std::string& title) {
  Params p{kApplicationClass, title};
  p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  p.exStyle = WS_EX_TOOLWINDOW;
  p.x = 0;
  p.y = 0;
  p.width = 0;
  p.height = 0;
  return Create(p);
}

void ApplicationWindow::BringMainForward() {
  const HWND main = ui::Application::Instance().MainWindow();
  if (main == nullptr || !IsWindow(main)) return;
  if (IsIconic(main)) ShowWindow(main, SW_RESTORE);
  SetForegroundWindow(main);
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        BringMainForward();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) BringMainForward();
      return 0;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace session::win32
