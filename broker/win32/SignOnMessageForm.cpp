// The message window after sign-on: the server's lines in a memo, Close centred below.

#include "broker/win32/SignOnForms.h"

#include "broker/SignOnKeys.h"
#include "broker/win32/FormPlacement.h"
#include "platform/win32/Win32Palette.h"
#include "ui/TextControls.h"

namespace broker::win32 {
namespace {

constexpr int kCloseButtonWidth = 75;
constexpr int kCloseButtonHeight = 25;
constexpr int kMessagePanelHeight = 41;

}  // namespace

TfrmSignonMessage::TfrmSignonMessage(const std::vector<std::string>& lines) {
  ui::Window::Params p = Centred("TfrmSignonMessage", kMessageCaption, 435, 300, true);
  p.parent = GetActiveWindow();
  if (!Create(p)) return;
  cream_.Reset(CreateSolidBrush(static_cast<COLORREF>(kCreamColor)));
  memoPanel_.CreateChild(Handle(), 0, 0, 10, 10, ui::Panel::Bevel::Lowered);
  memo_ = ui::CreateEdit(memoPanel_.Handle(), kMessageMemoId, 0, 0, 10, 10,
                         {.readOnly = true, .multiline = true});
  ui::SetMemoLines(memo_, lines);
  buttonPanel_.CreateChild(Handle(), 0, 0, 10, kMessagePanelHeight, ui::Panel::Bevel::None);
  close_ =
      ui::CreateButton(buttonPanel_.Handle(), platform::TextOf(kSignOnMessageControls, "btnClose"),
                       IDOK, 0, 8, kCloseButtonWidth, kCloseButtonHeight, true);
  default_.Set(close_);
  buttonPanel_.OnResize = [this](int width, int height) {
    const ui::Dpi& dpi = FormDpi();
    const int w = dpi(kCloseButtonWidth), h = dpi(kCloseButtonHeight);
    Move(close_, (width - w) / 2, (height - h) / 2, w, h);
  };
  focus_.SetInitial(close_);
  StartLayout();
}

void TfrmSignonMessage::LayOut(const ui::Dpi& dpi) {
  ui::ApplyDialogFonts(Handle(), dpi);
  Layout();
}

void TfrmSignonMessage::Layout() {
  RECT client;
  GetClientRect(Handle(), &client);
  const int panel = FormDpi()(kMessagePanelHeight);
  const int h = client.bottom > panel ? client.bottom - panel : 0;
  memoPanel_.SetBounds(0, 0, client.right, h);
  const RECT inner = memoPanel_.Inner();
  Move(memo_, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
  buttonPanel_.SetBounds(0, h, client.right, panel);
}

LRESULT TfrmSignonMessage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (default_.HandleMessage(message, result)) return result;
  if (focus_.HandleMessage(Handle(), message, wParam)) return 0;
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == memo_ && cream_) {
        using platform::Surface;
        namespace pw = platform::win32;
        SetTextColor(reinterpret_cast<HDC>(wParam), pw::SurfaceColour(Surface::IntroText, 0));
        SetBkColor(reinterpret_cast<HDC>(wParam),
                   pw::SurfaceColour(Surface::IntroBackground, kCreamColor));
        return reinterpret_cast<LRESULT>(pw::SurfaceBrush(Surface::IntroBackground, cream_.Get()));
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        SetModalResult(ui::mrOk);
        return 0;
      }
      break;
    default:
      break;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace broker::win32
