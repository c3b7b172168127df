#include "session/win32/SplashForm.h"

#include "session/SplashTimer.h"
#include "session/win32/WindowPlace.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/FontDialog.h"

namespace session::win32 {
namespace {

constexpr int kClientWidth = 330;
constexpr int kClientHeight = 250;
constexpr int kBevel = 5;
constexpr int kLabelMargin = 25;
constexpr DWORD kStyle = WS_POPUP | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

HFONT BoldFont(const char* face, int points) {
  const HDC screen = GetDC(nullptr);
  const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  return CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

// The size a label needs for its text in its font.
SIZE TextSize(HWND label, HFONT font, const char* text) {
  const HDC dc = GetDC(label);
  const HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, 0, 0};
  DrawTextA(dc, text, -1, &r, DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The splash as the show sequence sees it: its minimum time, then its removal.
class Win32Splash : public SplashControl {
 public:
  Win32Splash(const platform::Clock& clock, uint32_t shownAt,
              std::unique_ptr<TfrmKestroSplash> form)
      : form_(std::move(form)),
        timer_(
            clock, shownAt,
            [] {
              ui::Application::Instance().ProcessMessages();
              // Sleep until a message comes or a moment has passed, rather than spin.
              MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            },
            [this] { form_.reset(); }) {}
  void CloseSplashAfter(uint32_t ms) override { timer_.CloseSplashAfter(ms); }

 private:
  std::unique_ptr<TfrmKestroSplash> form_;
  TimedSplash timer_;
};

class NoSplash : public SplashControl {
 public:
  void CloseSplashAfter(uint32_t) override {}
};

}  // namespace

TfrmKestroSplash::TfrmKestroSplash() {
  ui::Window::Params p = Centred(kSplashClass, "", kClientWidth, kClientHeight, kStyle, kExStyle);
  if (!Create(p)) return;
  const HWND self = Handle();
  // The panel's bevel is the window's edge; the picture fills what lies inside it.
  // The frame bevel lies at 16,16 of the window, 297 by 217.
  picture_.CreateChild(self, 7, 7, 316, 236, RECT{16 - 7, 16 - 7, 16 - 7 + 297, 16 - 7 + 217});
  labelFont_.Reset(BoldFont("MS Sans Serif", 8));
  tmFont_.Reset(BoldFont("MS Sans Serif", 6));
  Label1_ = ui::CreateControl("STATIC", kOrganisationName, SS_LEFT | SS_NOPREFIX, 0, 0, 10, 10,
                              self, kSplashLabel1Id);
  ui::SetControlFont(Label1_, labelFont_.Get());
  const SIZE size = TextSize(Label1_, labelFont_.Get(), kOrganisationName);
  MoveWindow(Label1_, kClientWidth - size.cx - kLabelMargin, kClientHeight - size.cy - kLabelMargin,
             size.cx, size.cy, FALSE);
  Label2_ = ui::CreateControl("STATIC", "TM", SS_LEFT | SS_NOPREFIX, 258, 75, 17, 12, self,
                              kSplashLabel2Id);
  ui::SetControlFont(Label2_, tmFont_.Get());
  // The labels stand on the picture: it must be below them.
  SetWindowPos(GetWindow(self, GW_CHILD), HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT TfrmKestroSplash::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(Handle(), &ps);
      RECT r{0, 0, kClientWidth, kClientHeight};
      // The panel's raised bevel, five pixels wide.
      for (int i = 0; i < kBevel; i += 2) {
        DrawEdge(dc, &r, i == 0 ? EDGE_RAISED : BDR_RAISEDINNER, BF_RECT);
        InflateRect(&r, -2, -2);
      }
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      const HWND control = reinterpret_cast<HWND>(lParam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, control == Label2_ ? RGB(0, 0, 128) : RGB(0, 0, 0));
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    default:
      return Form::HandleMessage(message, wParam, lParam);
  }
}

std::unique_ptr<SplashControl> ShowSplash(const platform::Clock& clock) {
  const uint32_t shownAt = clock.TickCount();
  try {
    auto form = std::make_unique<ui::Made<TfrmKestroSplash>>();
    if (!form->Created()) return std::make_unique<NoSplash>();
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(form->Handle());
    return std::make_unique<Win32Splash>(clock, shownAt, std::move(form));
  } catch (...) {
    // Without a splash the start goes on all the same.
    return std::make_unique<NoSplash>();
  }
}

}  // namespace session::win32
