#include "session/win32/CaptionLabel.h"

namespace session::win32 {

bool CaptionLabel::CreateChild(HWND parent, const std::string& caption, int height,
                               const char* face, int fontHeight) {
  RECT client{};
  GetClientRect(parent, &client);
  Params p{"TCaptionLabel", caption};
  p.style = WS_CHILD | WS_VISIBLE;
  p.x = 0;
  p.y = 0;
  p.width = client.right - client.left;
  p.height = height;
  p.parent = parent;
  font_.Reset(CreateFontA(-fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, face));
  return Create(p);
}

void CaptionLabel::Paint(HDC dc) {
  RECT r{};
  GetClientRect(Handle(), &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  const std::string caption = Text();
  const HGDIOBJ old = SelectObject(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  const auto draw = [&](int dx, int dy, int colour) {
    RECT at = r;
    OffsetRect(&at, dx, dy);
    SetTextColor(dc, GetSysColor(colour));
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &at,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  };
  // Sunken: the light falls from the top left, so the dark edge is above and left.
  draw(1, 1, COLOR_BTNHIGHLIGHT);
  draw(-1, -1, COLOR_BTNSHADOW);
  draw(0, 0, COLOR_BTNFACE);
  SelectObject(dc, old);
}

LRESULT CaptionLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(Handle(), &ps);
      Paint(dc);
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace session::win32
