#include "session/win32/StatusForm.h"

#include <commctrl.h>

#include "session/win32/WindowPlace.h"
#include "ui/Controls.h"
#include "ui/FontDialog.h"

namespace session::win32 {
namespace {

constexpr int kClientWidth = 279;
constexpr int kClientHeight = 55;
// A dialog frame with a caption but no system menu: no close box, nothing to click away.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

void LoadProgressBarClass() {
  static const bool loaded = [] {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_PROGRESS_CLASS};
    return InitCommonControlsEx(&init) != 0;
  }();
  (void)loaded;
}

}  // namespace

TfrmStatus::TfrmStatus(HWND owner, bool stayOnTop) {
  LoadProgressBarClass();
  const DWORD exStyle = kExStyle | (stayOnTop ? WS_EX_TOPMOST : 0);
  ui::Window::Params p =
      Centred("TfrmStatus", kStatusCaption, kClientWidth, kClientHeight, kStyle, exStyle);
  p.parent = owner;
  if (!Create(p)) return;
  lblProgress_ =
      ui::CreateControl("STATIC", "Saving PEL-TO data to KESTRO. Please wait...",
                        SS_LEFTNOWORDWRAP | SS_NOPREFIX, 5, 5, 272, 20, Handle(), kProgressLabelId);
  font_.Reset(ui::CreatePointFont({"MS Sans Serif", 10}));
  if (font_) ui::SetControlFont(lblProgress_, font_.Get());
  ProgressBar1_ =
      ui::CreateControl(PROGRESS_CLASSA, "", 0, 4, 29, 270, 21, Handle(), kProgressBarId);
  SendMessageA(ProgressBar1_, PBM_SETRANGE32, 0, 100);
  SendMessageA(ProgressBar1_, PBM_SETSTEP, 1, 0);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  UpdateWindow(Handle());
}

void TfrmStatus::SetText(const std::string& text) {
  SetWindowTextA(lblProgress_, text.c_str());
}

void TfrmStatus::SetBarVisible(bool visible) {
  ShowWindow(ProgressBar1_, visible ? SW_SHOW : SW_HIDE);
}

void TfrmStatus::SetBarRange(int minimum, int maximum, int step) {
  SendMessageA(ProgressBar1_, PBM_SETRANGE32, static_cast<WPARAM>(minimum),
               static_cast<LPARAM>(maximum));
  SendMessageA(ProgressBar1_, PBM_SETSTEP, static_cast<WPARAM>(step), 0);
}

void TfrmStatus::SetBarPosition(int position) {
  SendMessageA(ProgressBar1_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  // The filing handles no messages between lines: the bar shows each step at once.
  UpdateWindow(ProgressBar1_);
}

void TfrmStatus::Show() {
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

void TfrmStatus::BringToFront() {
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TfrmStatus::Repaint() {
  RedrawWindow(Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

LRESULT TfrmStatus::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The window goes only when its user frees it.
  if (message == WM_CLOSE) return 0;
  return Form::HandleMessage(message, wParam, lParam);
}

std::unique_ptr<StatusView> Win32StatusWindows::CreateStatus(bool stayOnTop) {
  return std::make_unique<ui::Made<TfrmStatus>>(owner_, stayOnTop);
}

}  // namespace session::win32
