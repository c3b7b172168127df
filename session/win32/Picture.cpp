#include "session/win32/Picture.h"

#include <algorithm>

#include "platform/win32/Handles.h"

namespace session::win32 {
namespace {

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  const platform::win32::OwnedBrush brush(CreateSolidBrush(colour));
  FillRect(dc, &r, brush.Get());
}

}  // namespace

void PaintPicture(HDC dc, const RECT& area) {
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return;
  // A field from deep blue at the top to teal at the bottom, in bands.
  constexpr int kBands = 32;
  for (int i = 0; i < kBands; ++i) {
    RECT band{area.left, area.top + h * i / kBands, area.right, area.top + h * (i + 1) / kBands};
    Fill(dc, band, RGB(10 + i * 2, 40 + i * 3, 110 + i * 2));
  }
  // The horizon.
  RECT horizon{area.left, area.top + h * 3 / 4, area.right,
               area.top + h * 3 / 4 + std::max(2, h / 60)};
  Fill(dc, horizon, RGB(200, 225, 240));
  // A white disc with a green cross, in the upper middle.
  const int d = std::min(w, h) / 2;
  const int cx = area.left + w / 2;
  const int cy = area.top + h * 2 / 5;
  const platform::win32::OwnedBrush white(CreateSolidBrush(RGB(250, 250, 250)));
  const platform::win32::OwnedPen rim(CreatePen(PS_SOLID, std::max(1, d / 24), RGB(180, 210, 230)));
  const HGDIOBJ oldBrush = SelectObject(dc, white.Get());
  const HGDIOBJ oldPen = SelectObject(dc, rim.Get());
  Ellipse(dc, cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  const int arm = d * 3 / 10;
  const int thick = std::max(2, d / 9);
  Fill(dc, RECT{cx - thick, cy - arm, cx + thick, cy + arm}, RGB(30, 150, 80));
  Fill(dc, RECT{cx - arm, cy - thick, cx + arm, cy + thick}, RGB(30, 150, 80));
}

bool Picture::CreateChild(HWND parent, int x, int y, int width, int height,
                          std::optional<RECT> frame) {
  frame_ = frame;
  Params p{"QMPeltoPicture", ""};
  p.style = WS_CHILD | WS_VISIBLE;
  p.x = x;
  p.y = y;
  p.width = width;
  p.height = height;
  p.parent = parent;
  p.background = nullptr;
  p.classStyle = 0;
  return Create(p);
}

LRESULT Picture::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(Handle(), &ps);
      RECT area;
      GetClientRect(Handle(), &area);
      PaintPicture(dc, area);
      if (frame_) {
        RECT r = *frame_;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      }
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace session::win32
