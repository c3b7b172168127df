#include "session/win32/AboutForm.h"

#include <algorithm>

#include "session/AboutText.h"
#include "session/win32/VersionResource.h"
#include "session/win32/WindowPlace.h"
#include "ui/Controls.h"
#include "ui/FontDialog.h"
#include "ui/TextControls.h"
#include "ui/WindowDpi.h"

namespace session::win32 {
namespace {

constexpr int kClientWidth = 537;
constexpr int kClientHeight = 377;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr ui::Box kPicture{8, 22, 98, 130};
constexpr ui::Box kOk{24, 343, 75, 25};
constexpr ui::Box kPanel{117, 8, 409, 361};
// lblVersion, in the panel: it grows downwards to hold its wrapped text, as far as the panel
// lets it.
constexpr ui::Box kLblVersion{8, 8, 387, 154};
constexpr int kLabelPoints = 8;

}  // namespace

TAboutBox::TAboutBox(platform::Files& files, const platform::Locale& locale) {
  ui::Window::Params p = Centred("TAboutBox", kAboutCaption, kClientWidth, kClientHeight, kStyle,
                                 kExStyle, ui::SystemDpi());
  if (!Create(p)) return;
  const HWND self = Handle();
  picture_.CreateChild(self, 0, 0, 10, 10);
  ok_ = ui::CreateButton(self, "OK", IDOK, 0, 0, 10, 10, true);
  default_.Set(ok_);
  panel_.CreateChild(self, 0, 0, 10, 10, ui::Panel::Bevel::Raised);
  const std::string text = AboutText(files, locale, ReadFileVersion(files.ExecutablePath()));
  lblVersion_ = ui::CreateControl("STATIC", text, SS_LEFT | SS_NOPREFIX, 0, 0, 10, 10,
                                  panel_.Handle(), kVersionLabelId);
  StartLayout();
  SetFocus(ok_);
}

void TAboutBox::LayOut(const ui::Dpi& dpi) {
  ui::ApplyDialogFonts(Handle(), dpi);
  ui::Place(picture_.Handle(), kPicture, dpi);
  ui::Place(ok_, kOk, dpi);
  const ui::Box panel = dpi(kPanel);
  panel_.SetBounds(panel.left, panel.top, panel.width, panel.height);
  font_.Reset(ui::CreateScaledFont("Arial", kLabelPoints, dpi));
  if (font_) ui::SetControlFont(lblVersion_, font_.Get());
  const ui::Box label = dpi(kLblVersion);
  const std::string text = ui::ControlText(lblVersion_);
  const HDC dc = GetDC(lblVersion_);
  const HGDIOBJ old = SelectObject(dc, font_ ? font_.Get() : ui::DialogFontAt(dpi));
  RECT r{0, 0, label.width, 0};
  DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(lblVersion_, dc);
  const int height =
      std::clamp(static_cast<int>(r.bottom), label.height, panel.height - 2 * label.top);
  MoveWindow(lblVersion_, label.left, label.top, label.width, height, TRUE);
}

LRESULT TAboutBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (default_.HandleMessage(message, result)) return result;
  // OK is the default and the cancel button: Return, Escape and a click all close the window.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    SetModalResult(ui::mrOk);
    return 0;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

void ShowAbout(platform::Files& files, const platform::Locale& locale) {
  ui::Made<TAboutBox> about(files, locale);
  about.ShowModal();
}

}  // namespace session::win32
