#include "lockdown/win32/SDMainForm.h"

#include <algorithm>
#include <cstring>

#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"

namespace lockdown::win32 {
namespace {

constexpr int kClientWidth = 379;
constexpr int kClientHeight = 51;
constexpr int kNoticeHeight = 32;
constexpr UINT kMnuExit1 = 101;
constexpr COLORREF kGreen = RGB(0, 128, 0);

}  // namespace

SDMainForm::SDMainForm(platform::Desktop& desktop, HookLibrary& library,
                       platform::SessionControl& session, platform::TimerFactory& timers)
    : logic_(*this, desktop, library, session, timers) {}

bool SDMainForm::CreateForm() {
  // No border: the client area is the whole window, centred on the screen.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kClientWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kClientHeight) / 2;
  Params p{};
  p.className = "TfrmSDMain";
  p.title = kApplicationTitle;
  p.style = WS_POPUP | WS_CLIPCHILDREN;
  p.x = x;
  p.y = y;
  p.width = kClientWidth;
  p.height = kClientHeight;
  if (!Create(p)) return false;
  ui::Application::Instance().SetMainWindow(Handle());

  const HINSTANCE module = ui::Application::Instance().Module();
  noticeFont_.Reset(CreateFontA(-kNoticeHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, ui::fonts::kNoticeFace));
  // The two notices side by side, the pair centred in the window.
  const char* notice = "Security Module: ";
  const char* active = "ACTIVE";
  SIZE first{}, second{};
  if (const HDC dc = GetDC(Handle())) {
    const HGDIOBJ old = SelectObject(dc, noticeFont_.Get());
    GetTextExtentPoint32A(dc, notice, static_cast<int>(std::strlen(notice)), &first);
    GetTextExtentPoint32A(dc, active, static_cast<int>(std::strlen(active)), &second);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
  }
  const int left = std::max(0, (kClientWidth - static_cast<int>(first.cx + second.cx)) / 2);
  const int top = std::max(0, (kClientHeight - static_cast<int>(first.cy)) / 2);
  const int height = std::max(kNoticeHeight, static_cast<int>(first.cy));
  lblSecurityNotice_ =
      CreateWindowExA(0, "STATIC", notice, WS_CHILD | WS_VISIBLE | SS_CENTER, left, top,
                      static_cast<int>(first.cx), height, Handle(), nullptr, module, nullptr);
  lblSecNotice2_ = CreateWindowExA(
      0, "STATIC", active, WS_CHILD | WS_VISIBLE | SS_CENTER, left + static_cast<int>(first.cx),
      top, static_cast<int>(second.cx), height, Handle(), nullptr, module, nullptr);
  for (HWND label : {lblSecurityNotice_, lblSecNotice2_})
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(noticeFont_.Get()), FALSE);
  // Hidden: it exists only for its handle, which the hook record carries.
  button1_ = CreateWindowExA(0, "BUTTON", "Button1", WS_CHILD | BS_PUSHBUTTON, 0, 0, 75, 25,
                             Handle(), nullptr, module, nullptr);

  popupMenu1_.Reset(CreatePopupMenu());
  AppendMenuA(popupMenu1_.Get(), MF_STRING, kMnuExit1, "Disable Security");
  windowPopup_ = popupMenu1_.Get();

  logic_.FormCreate();
  // Run with more rights than the shell, the window would not receive the shell's broadcast.
  if (logic_.TaskbarCreatedMessage() != 0)
    ChangeWindowMessageFilterEx(Handle(), logic_.TaskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
  return true;
}

void SDMainForm::ShowForm(int showCommand) {
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
  if (!shown_) {
    shown_ = true;
    logic_.FormShow();
  }
}

platform::WindowId SDMainForm::MainWindow() {
  return reinterpret_cast<platform::WindowId>(Handle());
}

platform::WindowId SDMainForm::Button1() {
  return reinterpret_cast<platform::WindowId>(button1_);
}

void SDMainForm::DetachPopupMenu() {
  windowPopup_ = nullptr;
}

void SDMainForm::ShowMessage(const std::string& text) {
  ui::ShowMessage(text);
}

void SDMainForm::ShowBox(const std::string& text, const std::string& caption) {
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

void SDMainForm::Close() {
  if (Handle() != nullptr) PostMessageA(Handle(), WM_CLOSE, 0, 0);
}

LRESULT SDMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != 0 && message == logic_.TaskbarCreatedMessage()) {
    logic_.ShellRestarted();
    return 0;
  }
  switch (message) {
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, reinterpret_cast<HWND>(lParam) == lblSecNotice2_
                           ? kGreen
                           : GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CONTEXTMENU:
      if (windowPopup_ != nullptr) {
        TrackPopupMenu(windowPopup_, TPM_RIGHTBUTTON, static_cast<short>(LOWORD(lParam)),
                       static_cast<short>(HIWORD(lParam)), 0, Handle(), nullptr);
        return 0;
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kMnuExit1 && lParam == 0) {
        logic_.DisableSecurity();
        return 0;
      }
      break;
    case WM_DESTROY:
      logic_.FormDestroy();
      break;
    default:
      break;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace lockdown::win32
