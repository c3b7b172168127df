#include "ui/Panel.h"

namespace ui {

bool Panel::CreateChild(HWND parent, int x, int y, int width, int height, Bevel bevel,
                        int borderWidth) {
  bevel_ = bevel;
  border_ = borderWidth;
  Params p{"QMPanel", ""};
  p.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  p.exStyle = WS_EX_CONTROLPARENT;
  p.x = x;
  p.y = y;
  p.width = width;
  p.height = height;
  p.parent = parent;
  return Create(p);
}

void Panel::SetBounds(int x, int y, int width, int height) {
  if (Handle() != nullptr) MoveWindow(Handle(), x, y, width, height, TRUE);
}

RECT Panel::Inner() const {
  RECT r{};
  if (Handle() == nullptr) return r;
  GetClientRect(Handle(), &r);
  const int inset = (bevel_ == Bevel::None ? 0 : 1) + border_;
  InflateRect(&r, -inset, -inset);
  return r;
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(Handle(), &ps);
      if (bevel_ != Bevel::None) {
        RECT r;
        GetClientRect(Handle(), &r);
        DrawEdge(dc, &r, bevel_ == Bevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
      }
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_SIZE:
      InvalidateRect(Handle(), nullptr, TRUE);
      if (OnResize) OnResize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      return SendMessageA(GetParent(Handle()), message, wParam, lParam);
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace ui
