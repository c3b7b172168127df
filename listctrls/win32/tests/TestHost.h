#pragma once
// A top-level window for the list control tests: it hands the list's owner-draw and scroll
// messages on, as every window hosting a list box must.

#include <windows.h>

#include <chrono>

#include "listctrls/win32/ListBoxWin32.h"

namespace listctrls::win32::testing {

inline LRESULT CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (TKXListBoxWnd::ParentMessage(w, m, wp, lp, result)) return result;
  return DefWindowProcA(w, m, wp, lp);
}

inline HWND MakeHost(const char* title) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "KXTestHost";
    RegisterClassA(&wc);
    registered = true;
  }
  HWND h = CreateWindowExA(0, "KXTestHost", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(h);
  return h;
}

// Dispatches messages until the condition holds or the time is up.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return true;
}

inline void Pump() {
  WaitFor([] { return false; }, 0);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace listctrls::win32::testing
