// Windows for the lock-down tests, all on one thread: each --window TITLE[|CLASS[|hidden]]
// opens one top-level window (the first one lowest in the z-order). A window closed from
// outside is logged; with --times N each window opens again after a close until it has been
// closed N times. The program ends when no window is left.
//
//   --window PLAN  a window to open (repeatable); an empty title makes an untitled window
//   --times N      how often each window is opened (default 1)
//   --frame popup  windows without a caption: the window manager leaves them alone, so a close
//                  and the next opening take no round trip through it (under a busy display
//                  Wine may wait up to 2 s for the manager to let a closed window go, while the
//                  lock-down counts the window on every tick). Default: captioned windows.
//   --log FILE     append "open [title]", "syscommand-close [title]", "closed [title]",
//                  "enable [title] 0|1"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testbed/EventLog.h"

namespace {

struct Plan {
  std::string title;
  std::string className = "StandInWindow";
  bool hidden = false;
  int closes = 0;
  HWND window = nullptr;
};

testbed::EventLog g_log;
std::vector<Plan> g_plans;
int g_times = 1;
DWORD g_style = WS_OVERLAPPEDWINDOW;
int g_open = 0;

Plan* Find(HWND window) {
  for (Plan& s : g_plans)
    if (s.window == window) return &s;
  return nullptr;
}

void Open(Plan& s);

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Plan* plan = Find(window);
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE && plan != nullptr)
        g_log.Write("syscommand-close [%s]", plan->title.c_str());
      break;
    case WM_ENABLE:
      if (plan != nullptr) g_log.Write("enable [%s] %d", plan->title.c_str(), wParam ? 1 : 0);
      break;
    case WM_CLOSE:
      if (plan != nullptr) {
        ++plan->closes;
        g_log.Write("closed [%s]", plan->title.c_str());
        plan->window = nullptr;
        DestroyWindow(window);
        --g_open;
        if (plan->closes < g_times) {
          Open(*plan);
        } else if (g_open == 0) {
          PostQuitMessage(0);
        }
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void Open(Plan& s) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = s.className.c_str();
  RegisterClassA(&wc);  // fails harmlessly when the class exists
  static int offset = 0;
  offset = (offset + 30) % 300;
  s.window =
      CreateWindowExA(0, s.className.c_str(), s.title.c_str(), g_style, 700 + offset, 100 + offset,
                      300, 160, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (s.window == nullptr) return;
  ++g_open;
  if (!s.hidden) ShowWindow(s.window, SW_SHOWNOACTIVATE);
  g_log.Write("open [%s]", s.title.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--window") {
      Plan s;
      const size_t bar = value.find('|');
      s.title = value.substr(0, bar);
      if (bar != std::string::npos) {
        const std::string rest = value.substr(bar + 1);
        const size_t bar2 = rest.find('|');
        if (!rest.substr(0, bar2).empty()) s.className = rest.substr(0, bar2);
        s.hidden = bar2 != std::string::npos && rest.substr(bar2 + 1) == "hidden";
      }
      g_plans.push_back(s);
    } else if (option == "--frame") {
      g_style = value == "popup" ? WS_POPUP | WS_BORDER : WS_OVERLAPPEDWINDOW;
    } else if (option == "--times") {
      g_times = std::atoi(value.c_str());
    } else if (option == "--log") {
      g_log.Open(value.c_str());
    }
  }
  for (Plan& s : g_plans) Open(s);
  g_log.Write("ready");
  if (g_open == 0) return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  g_log.Write("exit");
  return 0;
}
