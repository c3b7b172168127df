// start_floor.exe: the least a Windows program can do to end its start where QM_PELTO.exe ends
// its own. It makes a hidden application window, takes the tick count, shows a splash, makes
// and shows a main window, keeps the splash for two seconds, then writes the patient's name
// into the main window. It talks to no server and reads no settings.
//
// start_to_ready.py --floor puts it in the program's place, in turn with the real program, so
// that the difference between the two is the program's own cost: what Wine and the host spend
// on every process and on its first windows falls on both alike, however much it drifts.
//
// The name it shows comes from START_FLOOR_TEXT, which the programs of a Wine session inherit
// from the session; its window takes the main window's title (START_FLOOR_TITLE).

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr DWORD kSplashMs = 2000;
constexpr int kExitId = 1;

std::string Environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

LRESULT CALLBACK MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kExitId) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

HWND Make(const char* className, WNDPROC procedure, const char* title, DWORD style,
          DWORD exStyle, int x, int y, int width, int height, HINSTANCE module) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = procedure;
  wc.hInstance = module;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  RegisterClassExA(&wc);
  return CreateWindowExA(exStyle, className, title, style, x, y, width, height, nullptr, nullptr,
                         module, nullptr);
}

void PumpUntil(DWORD shownAt, DWORD ms) {
  for (;;) {
    const DWORD passed = GetTickCount() - shownAt;
    if (passed >= ms) return;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - passed, QS_ALLINPUT);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE module, HINSTANCE, LPSTR, int showCommand) {
  const std::string title = Environment("START_FLOOR_TITLE", "start floor");
  const std::string name = Environment("START_FLOOR_TEXT", "");

  Make("FloorApplication", DefWindowProcA, "PELTO", WS_POPUP | WS_CAPTION | WS_SYSMENU,
       WS_EX_TOOLWINDOW, 0, 0, 0, 0, module);

  const DWORD shownAt = GetTickCount();
  const HWND splash =
      Make("FloorSplash", DefWindowProcA, "", WS_POPUP | WS_BORDER, WS_EX_TOPMOST,
           (GetSystemMetrics(SM_CXSCREEN) - 330) / 2, (GetSystemMetrics(SM_CYSCREEN) - 250) / 2,
           330, 250, module);
  CreateWindowExA(0, "STATIC", "Organisation", WS_CHILD | WS_VISIBLE, 200, 200, 100, 26, splash,
                  nullptr, module, nullptr);
  ShowWindow(splash, SW_SHOWNOACTIVATE);
  UpdateWindow(splash);

  const HWND main = Make("FloorMain", MainProcedure, title.c_str(), WS_OVERLAPPEDWINDOW,
                         0, CW_USEDEFAULT, CW_USEDEFAULT, 500, 300, module);
  const HWND label = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 20, 300, 20,
                                     main, nullptr, module, nullptr);
  CreateWindowExA(0, "BUTTON", "E&xit", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 60, 80, 26,
                  main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kExitId)), module, nullptr);
  ShowWindow(main, showCommand);
  UpdateWindow(main);

  PumpUntil(shownAt, kSplashMs);
  DestroyWindow(splash);
  SetWindowTextA(label, name.c_str());

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
