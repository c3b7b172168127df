#pragma once
// What the sign-on forms share: where a form opens, moving a control, the Help button's id.

#include <windows.h>

#include "ui/Window.h"
#include "ui/WindowDpi.h"

namespace broker::win32 {

constexpr int kHelpId = 640;

inline int ScreenWidth() {
  return GetSystemMetrics(SM_CXSCREEN);
}
inline int ScreenHeight() {
  return GetSystemMetrics(SM_CYSCREEN);
}

// A top-level window of this outer size of the design in the middle of the screen, at the
// system's DPI (each form lays itself out for its display's once made).
inline ui::Window::Params Centred(const char* className, const char* caption, int designWidth,
                                  int designHeight, bool sizeable) {
  const ui::Dpi dpi = ui::SystemDpi();
  const int width = dpi(designWidth), height = dpi(designHeight);
  ui::Window::Params p{className, caption};
  if (sizeable) {
    p.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  } else {
    // No WS_CLIPCHILDREN here: group boxes leave their inside to the parent to paint.
    p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    p.exStyle = WS_EX_DLGMODALFRAME;
  }
  p.exStyle |= WS_EX_CONTROLPARENT;
  p.width = width;
  p.height = height;
  p.x = (ScreenWidth() - width) / 2;
  p.y = (ScreenHeight() - height) / 2;
  return p;
}

inline void Move(HWND control, int x, int y, int width, int height) {
  if (control != nullptr) MoveWindow(control, x, y, width, height, TRUE);
}

}  // namespace broker::win32
