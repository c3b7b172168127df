#include "session/win32/StatusForm.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/LateBound.h"
#include "session/win32/SplashForm.h"
#include "session/win32/WindowPlace.h"
#include "ui/Controls.h"
#include "ui/FontDialog.h"
#include "ui/TextControls.h"
#include "ui/WindowDpi.h"

namespace session::win32 {
namespace {

constexpr int kClientWidth = 279;
constexpr int kClientHeight = 55;
// A dialog frame with a caption but no system menu: no close box, nothing to click away.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr ui::Box kLblProgress{5, 5, 272, 20};
constexpr ui::Box kProgressBar1{4, 29, 270, 21};
constexpr int kLabelPoints = 10;

// The common controls load with the first progress window, not before the splash at each start.
void LoadProgressBarClass() {
  static const bool loaded = [] {
    static platform::win32::LateBound<decltype(&InitCommonControlsEx)> initialise(
        "comctl32.dll", "InitCommonControlsEx");
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_PROGRESS_CLASS};
    return initialise && initialise.get()(&init) != 0;
  }();
  (void)loaded;
}

}  // namespace

TfrmStatus::TfrmStatus(HWND owner, bool stayOnTop) {
  LoadProgressBarClass();
  const DWORD exStyle = kExStyle | (stayOnTop ? WS_EX_TOPMOST : 0);
  ui::Window::Params p = Centred("TfrmStatus", kStatusCaption, kClientWidth, kClientHeight, kStyle,
                                 exStyle, ui::SystemDpi());
  p.parent = owner;
  if (!Create(p)) return;
  lblProgress_ =
      ui::CreateControl("STATIC", "Saving PEL-TO data to KESTRO. Please wait...",
                        SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 10, 10, Handle(), kProgressLabelId);
  ProgressBar1_ = ui::CreateControl(PROGRESS_CLASSA, "", 0, 0, 0, 10, 10, Handle(), kProgressBarId);
  StartLayout();
  SendMessageA(ProgressBar1_, PBM_SETRANGE32, 0, 100);
  SendMessageA(ProgressBar1_, PBM_SETSTEP, 1, 0);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  if (stayOnTop) PlaceSplashBelow();
  UpdateWindow(Handle());
}

void TfrmStatus::LayOut(const ui::Dpi& dpi) {
  font_.Reset(ui::CreateScaledFont("MS Sans Serif", kLabelPoints, dpi));
  if (font_) ui::SetControlFont(lblProgress_, font_.Get());
  ui::Place(ProgressBar1_, kProgressBar1, dpi);
  // The label is as wide as its text, as the class library's labels size themselves. Where a
  // face of the workstation is wider than the design's, the window widens to hold it, about
  // its centre, and never narrows below the design.
  ui::Box label = dpi(kLblProgress);
  label.width = std::max(label.width, ui::TextWidth(lblProgress_));
  MoveWindow(lblProgress_, label.left, label.top, label.width, label.height, TRUE);
  const int clientWidth = std::max(dpi(kClientWidth), label.Right() + dpi(kLblProgress.left));
  RECT client{}, frame{};
  GetClientRect(Handle(), &client);
  if (client.right == clientWidth) return;
  GetWindowRect(Handle(), &frame);
  const int width = frame.right - frame.left + clientWidth - client.right;
  const int left = (frame.left + frame.right) / 2 - width / 2;
  SetWindowPos(Handle(), nullptr, left, frame.top, width, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmStatus::PlaceSplashBelow() {
  // The splash stays on top as well and came first; the progress of the filing is what the
  // clinician must see, so the splash goes right under it.
  const DWORD ownProcess = GetCurrentProcessId();
  for (HWND w = FindWindowA(kSplashClass, nullptr); w != nullptr;
       w = FindWindowExA(nullptr, w, kSplashClass, nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process == ownProcess)
      SetWindowPos(w, Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void TfrmStatus::SetText(const std::string& text) {
  SetWindowTextA(lblProgress_, text.c_str());
  LayOut(FormDpi());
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
  // Answers that come quickly follow one another without a wait in between: the bar shows
  // each step at once all the same.
  UpdateWindow(ProgressBar1_);
}

void TfrmStatus::Show() {
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

void TfrmStatus::BringToFront() {
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (GetWindowLongA(Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) PlaceSplashBelow();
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
