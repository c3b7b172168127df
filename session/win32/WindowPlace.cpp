#include "session/win32/WindowPlace.h"

#include "ui/WindowDpi.h"

namespace session::win32 {

SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle) {
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

ui::Window::Params Centred(const char* className, std::string caption, int clientWidth,
                           int clientHeight, DWORD style, DWORD exStyle, const ui::Dpi& dpi) {
  const SIZE outer =
      ui::OuterSizeForDpi(dpi(clientWidth), dpi(clientHeight), style, exStyle, false, dpi);
  ui::Window::Params p{className, std::move(caption)};
  p.style = style;
  p.exStyle = exStyle;
  p.width = outer.cx;
  p.height = outer.cy;
  p.x = (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2;
  p.y = (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2;
  return p;
}

}  // namespace session::win32
