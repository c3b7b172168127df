#include "session/win32/AboutForm.h"

#include <algorithm>

#include "session/AboutText.h"
#include "session/win32/VersionResource.h"
#include "session/win32/WindowPlace.h"
#include "ui/Controls.h"
#include "ui/FontDialog.h"

namespace session::win32 {
namespace {

constexpr int kClientWidth = 537;
constexpr int kClientHeight = 377;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kPanelWidth = 409, kPanelHeight = 361;
constexpr int kLabelWidth = 387, kLabelHeight = 154;

}  // namespace

TAboutBox::TAboutBox(platform::Files& files, const platform::Locale& locale) {
  ui::Window::Params p =
      Centred("TAboutBox", kAboutCaption, kClientWidth, kClientHeight, kStyle, kExStyle);
  if (!Create(p)) return;
  const HWND self = Handle();
  picture_.CreateChild(self, 8, 22, 98, 130);
  ok_ = ui::CreateButton(self, "OK", IDOK, 24, 343, 75, 25, true);
  default_.Set(ok_);
  panel_.CreateChild(self, 117, 8, kPanelWidth, kPanelHeight, ui::Panel::Bevel::Raised);
  const std::string text = AboutText(files, locale, ReadFileVersion(files.ExecutablePath()));
  lblVersion_ = ui::CreateControl("STATIC", text, SS_LEFT | SS_NOPREFIX, 8, 8, kLabelWidth,
                                  kLabelHeight, panel_.Handle(), kVersionLabelId);
  font_.Reset(ui::CreatePointFont({"Arial", 8}));
  if (font_) ui::SetControlFont(lblVersion_, font_.Get());
  // The label grows downwards to hold its wrapped text, as far as the panel lets it.
  const HDC dc = GetDC(lblVersion_);
  const HGDIOBJ old = SelectObject(dc, font_ ? font_.Get() : ui::DialogFont());
  RECT r{0, 0, kLabelWidth, 0};
  DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(lblVersion_, dc);
  const int height = std::clamp(static_cast<int>(r.bottom), kLabelHeight, kPanelHeight - 16);
  MoveWindow(lblVersion_, 8, 8, kLabelWidth, height, FALSE);
  SetFocus(ok_);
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
