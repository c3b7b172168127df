#include "session/win32/Picture.h"

#include <algorithm>

namespace session::win32 {
namespace {

constexpr const char* kPictureClass = "QMPeltoPicture";

LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    RECT area;
    GetClientRect(window, &area);
    PaintPicture(dc, area);
    if (const auto* frame =
            reinterpret_cast<const RECT*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
      RECT r = *frame;
      DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
    }
    EndPaint(window, &ps);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    delete reinterpret_cast<RECT*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  }
  if (message == WM_ERASEBKGND) return 1;
  // Labels standing on the picture take their colours from the window that holds it.
  if (message == WM_CTLCOLORSTATIC) return SendMessageA(GetParent(window), message, wParam, lParam);
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProcA(window, message, wParam, lParam);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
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
  const HBRUSH white = CreateSolidBrush(RGB(250, 250, 250));
  const HPEN rim = CreatePen(PS_SOLID, std::max(1, d / 24), RGB(180, 210, 230));
  const HGDIOBJ oldBrush = SelectObject(dc, white);
  const HGDIOBJ oldPen = SelectObject(dc, rim);
  Ellipse(dc, cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(white);
  DeleteObject(rim);
  const int arm = d * 3 / 10;
  const int thick = std::max(2, d / 9);
  Fill(dc, RECT{cx - thick, cy - arm, cx + thick, cy + arm}, RGB(30, 150, 80));
  Fill(dc, RECT{cx - arm, cy - thick, cx + arm, cy + thick}, RGB(30, 150, 80));
}

HWND CreatePicture(HWND parent, int x, int y, int width, int height, const RECT* frame) {
  static bool registered = false;
  const HINSTANCE module = GetModuleHandleA(nullptr);
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PictureProcedure;
    wc.hInstance = module;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPictureClass;
    registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }
  const HWND picture = CreateWindowExA(0, kPictureClass, "", WS_CHILD | WS_VISIBLE, x, y, width,
                                       height, parent, nullptr, module, nullptr);
  if (picture != nullptr && frame != nullptr)
    SetWindowLongPtrA(picture, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new RECT(*frame)));
  return picture;
}

}  // namespace session::win32
