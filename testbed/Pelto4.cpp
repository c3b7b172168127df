// PELTO4.EXE, a stand-in for the interview program: while it "interviews" it owns a hidden
// application window of class "ThunderRT6Main" and a visible form of class "ThunderRT6FormDC",
// both titled "PELTO4". It ends when the form is closed, or after --stay-ms.
//
//   --delay-ms N   wait N ms before the windows appear (the interview program starting slowly)
//   --stay-ms N    close the windows N ms after they appeared (default: stay until closed)
//   --log FILE     append what happens: shown, keydown/keyup with the virtual key, gone
//   --pos X,Y,W,H  where the form goes (default 40,40,520,360)
//   --quit-when F  close the windows once the file F exists (looked for every 50 ms)

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "testbed/EventLog.h"

namespace {

constexpr UINT_PTR kStayTimer = 1;
constexpr UINT_PTR kQuitFileTimer = 2;
testbed::EventLog g_log;
std::string g_quitFile;
HWND g_form = nullptr;
HWND g_main = nullptr;

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      g_log.Write("keydown %u", static_cast<unsigned>(wParam));
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      g_log.Write("keyup %u", static_cast<unsigned>(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kStayTimer ||
          (wParam == kQuitFileTimer &&
           GetFileAttributesA(g_quitFile.c_str()) != INVALID_FILE_ATTRIBUTES))
        DestroyWindow(window);
      return 0;
    case WM_CLOSE:
      g_log.Write("close");
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (g_main != nullptr) DestroyWindow(g_main);
      g_main = nullptr;
      g_log.Write("gone");
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(window, &ps);
      const char text[] = "Interview in progress (stand-in)";
      TextOutA(dc, 20, 20, text, static_cast<int>(sizeof(text) - 1));
      EndPaint(window, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool Register(const char* className, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = className;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  DWORD delayMs = 0;
  UINT stayMs = 0;
  int x = 40, y = 40, w = 520, h = 360;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const char* value = argv[i + 1];
    if (option == "--delay-ms") {
      delayMs = static_cast<DWORD>(std::strtoul(value, nullptr, 10));
    } else if (option == "--stay-ms") {
      stayMs = static_cast<UINT>(std::strtoul(value, nullptr, 10));
    } else if (option == "--log") {
      g_log.Open(value);
    } else if (option == "--quit-when") {
      g_quitFile = value;
    } else if (option == "--pos") {
      std::sscanf(value, "%d,%d,%d,%d", &x, &y, &w, &h);
    }
  }
  g_log.Write("started");
  if (delayMs > 0) Sleep(delayMs);

  if (!Register("ThunderRT6Main", DefWindowProcA) || !Register("ThunderRT6FormDC", FormProc))
    return 1;
  const HINSTANCE module = GetModuleHandleA(nullptr);
  g_main = CreateWindowExA(0, "ThunderRT6Main", "PELTO4", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           module, nullptr);
  g_form = CreateWindowExA(0, "ThunderRT6FormDC", "PELTO4", WS_OVERLAPPEDWINDOW, x, y, w, h,
                           nullptr, nullptr, module, nullptr);
  if (g_main == nullptr || g_form == nullptr) return 1;
  ShowWindow(g_form, SW_SHOWNORMAL);
  UpdateWindow(g_form);
  SetForegroundWindow(g_form);
  g_log.Write("shown");
  if (stayMs > 0) SetTimer(g_form, kStayTimer, stayMs, nullptr);
  if (!g_quitFile.empty()) SetTimer(g_form, kQuitFileTimer, 50, nullptr);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  g_log.Write("exit");
  return 0;
}
