#include "session/win32/SplashForm.h"

#include "platform/win32/Win32Palette.h"
#include "session/SplashTimer.h"
#include "session/win32/WindowPlace.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/FontDialog.h"
#include "ui/WindowDpi.h"

namespace session::win32 {
namespace {

constexpr int kClientWidth = 330;
constexpr int kClientHeight = 250;
constexpr int kBevel = 5;
constexpr int kLabelMargin = 25;
constexpr DWORD kStyle = WS_POPUP | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

// The splash is not scaled with the display: its picture, its labels and their type keep the
// design's pixels at every DPI, so the type is sized as at 96 DPI.
const ui::Dpi kDesign;
constexpr int kLabelPoints = 8;
constexpr int kTmPoints = 6;
// The picture lies inside the panel's bevel; the labels stand on it, so they are its children
// and their places count from its corner.
constexpr int kPictureInset = 7;
constexpr ui::Box kLabel2{258, 75, 17, 12};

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
            [](uint32_t left) {
              ui::Application::Instance().ProcessMessages();
              // Sleep until a message comes or the time is up, rather than spin: a wait in
              // fixed slices would keep the splash up to a slice too long.
              MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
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
  ui::Window::Params p =
      Centred(kSplashClass, "", kClientWidth, kClientHeight, kStyle, kExStyle, kDesign);
  if (!Create(p)) return;
  const HWND self = Handle();
  // The panel's bevel is the window's edge; the picture fills what lies inside it.
  // The frame bevel lies at 16,16 of the window, 297 by 217.
  const RECT frame{16 - kPictureInset, 16 - kPictureInset, 16 - kPictureInset + 297,
                   16 - kPictureInset + 217};
  picture_.CreateChild(self, kPictureInset, kPictureInset, 316, 236, frame);
  labelFont_.Reset(ui::CreateScaledFont("MS Sans Serif", kLabelPoints, kDesign, true));
  tmFont_.Reset(ui::CreateScaledFont("MS Sans Serif", kTmPoints, kDesign, true));
  // Siblings of the picture, the transparent labels were painted over whenever the picture
  // painted after them, as it does on the first show. As its children they are drawn after it,
  // on top of what it drew.
  Label1_ = ui::CreateControl("STATIC", kOrganisationName, SS_LEFT | SS_NOPREFIX, 0, 0, 10, 10,
                              picture_.Handle(), kSplashLabel1Id);
  ui::SetControlFont(Label1_, labelFont_.Get());
  const SIZE size = TextSize(Label1_, labelFont_.Get(), kOrganisationName);
  MoveWindow(Label1_, kClientWidth - size.cx - kLabelMargin - kPictureInset,
             kClientHeight - size.cy - kLabelMargin - kPictureInset, size.cx, size.cy, FALSE);
  Label2_ = ui::CreateControl("STATIC", "TM", SS_LEFT | SS_NOPREFIX, kLabel2.left - kPictureInset,
                              kLabel2.top - kPictureInset, kLabel2.width, kLabel2.height,
                              picture_.Handle(), kSplashLabel2Id);
  ui::SetControlFont(Label2_, tmFont_.Get());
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
      using platform::Surface;
      SetTextColor(dc, control == Label2_
                           ? platform::win32::SurfaceColour(Surface::SplashMark, RGB(0, 0, 128))
                           : platform::win32::SurfaceColour(Surface::SplashText, RGB(0, 0, 0)));
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_DPICHANGED:
      // Not scaled: the design's size, where it is.
      return 0;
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
