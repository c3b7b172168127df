#include "listctrls/win32/ItemTipWin32.h"

#include <array>
#include <string>

#include "listctrls/ItemTip.h"
#include "listctrls/win32/ListBoxWin32.h"
#include "platform/CallbackErrors.h"

namespace listctrls::win32 {
namespace {

std::unique_ptr<TItemTip> g_tip;
int g_references = 0;

}  // namespace

// The tip's pop-up: never activated, painted by the tip.
class TItemTip::TipWindow : public ui::Window {
 public:
  explicit TipWindow(TItemTip& tip) : tip_(tip) {
    Params p;
    p.className = "TKXItemTip";
    p.style = WS_POPUP | WS_DISABLED | WS_BORDER;
    p.exStyle = WS_EX_TOPMOST | WS_EX_NOACTIVATE | (IsWindows4() ? WS_EX_TOOLWINDOW : 0);
    p.x = p.y = 0;
    p.width = p.height = 10;
    p.background = nullptr;  // the tip paints all of itself
    p.classStyle = CS_SAVEBITS;
    Create(p);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      tip_.Paint(Handle());
      return 0;
    }
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return ui::Window::HandleMessage(message, wParam, lParam);
  }

 private:
  TItemTip& tip_;
};

bool IsWindows4() {
  static const bool value = [] {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExA(&info);
#pragma GCC diagnostic pop
    return info.dwMajorVersion > 3;
  }();
  return value;
}

int AverageCharWidth(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32A(dc, letters, 52, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return AverageCharWidthFromExtent(size.cx);
}

int FontTextHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight;
}

HBITMAP CheckBitmap(bool flat, int state) {
  // Loaded once each and kept for the life of the program.
  static std::array<platform::win32::OwnedBitmap, 6> cache;
  static const char* const names[6] = {"KXCB_UNCHECKED",    "KXCB_CHECKED",
                                       "KXCB_GRAYED",       "KXLB_FLAT_UNCHECKED",
                                       "KXLB_FLAT_CHECKED", "KXLB_FLAT_GRAYED"};
  if (state < 0 || state > 2) return nullptr;
  const size_t at = static_cast<size_t>((flat ? 3 : 0) + state);
  if (!cache[at]) cache[at].Reset(LoadBitmapA(GetModuleHandleA(nullptr), names[at]));
  return cache[at].Get();
}

TItemTip* TItemTip::Acquire() {
  if (g_references++ == 0) g_tip.reset(new TItemTip());
  return g_tip.get();
}

void TItemTip::Release() {
  if (g_references == 0) return;
  if (--g_references == 0) g_tip.reset();
}

TItemTip* TItemTip::Instance() {
  return g_tip.get();
}
bool TItemTip::HookInstalled() {
  return g_tip != nullptr && g_tip->hook_;
}

TItemTip::TItemTip()
    : window_(std::make_unique<TipWindow>(*this)),
      handle_(window_->Handle()),
      hook_(SetWindowsHookExA(WH_KEYBOARD, &TItemTip::KeyHook, nullptr, GetCurrentThreadId())) {}

TItemTip::~TItemTip() = default;

LRESULT CALLBACK TItemTip::KeyHook(int code, WPARAM wParam, LPARAM lParam) {
  // A key press (transition bit clear, repeats too) hides the tip.
  if (code >= 0 && (lParam & 0x80000000) == 0 && g_tip != nullptr)
    platform::GuardCallback([] { g_tip->Hide(); });
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TItemTip::ShowFor(TKXListBoxWnd* list, int index, POINT screen, bool capture) {
  if (list == nullptr || !IsWindowVisible(list->Handle())) return;
  list_ = list;
  index_ = index;
  x_ = screen.x;
  y_ = screen.y;
  selected_ = SendMessageA(list->Handle(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
  UpdateAndShow(capture);
}

void TItemTip::UpdateAndShow(bool capture) {
  if (list_ == nullptr) return;
  HDC dc = GetDC(handle_);
  HGDIOBJ old = SelectObject(dc, list_->Font());
  const std::string text = TipText(list_->Model().ShownTextAt(index_));
  const std::vector<int>& tabs = list_->Model().PixelTabs();
  const DWORD extent =
      GetTabbedTextExtentA(dc, text.c_str(), static_cast<int>(text.size()),
                           static_cast<int>(tabs.size()), tabs.empty() ? nullptr : tabs.data());
  SelectObject(dc, old);
  ReleaseDC(handle_, dc);
  RECT client{};
  GetClientRect(list_->Handle(), &client);
  const int listWidth = list_->Model().LongList() ? list_->LongContentWidth() : client.right;
  WorkArea area;
  RECT work{};
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) area = {true, work.left, work.right};
  const TipRect r = PlaceItemTip(LOWORD(extent), listWidth, x_, list_->Model().CheckBoxes(), area);
  showing_ = true;
  if (GetCapture() == nullptr && capture) SetCapture(list_->Handle());
  SetWindowPos(handle_, HWND_TOPMOST, r.x, y_, r.width, list_->ItemHeight(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(handle_, nullptr, TRUE);
  UpdateWindow(handle_);
}

void TItemTip::Hide() {
  if (!showing_) return;
  if (list_ != nullptr && list_->Model().Host() == nullptr &&
      (GetKeyState(VK_LBUTTON) & 0x8000) == 0 && GetCapture() == list_->Handle())
    ReleaseCapture();
  ShowWindow(handle_, SW_HIDE);
  showing_ = false;
}

void TItemTip::ListGone(TKXListBoxWnd* list) {
  if (list_ != list) return;
  ShowWindow(handle_, SW_HIDE);
  showing_ = false;
  list_ = nullptr;
}

void TItemTip::Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT rc;
  GetClientRect(window, &rc);
  if (list_ != nullptr) {
    const COLORREF back = selected_ ? GetSysColor(COLOR_HIGHLIGHT) : list_->ItemTipColor;
    const COLORREF fore = GetSysColor(selected_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const platform::win32::OwnedBrush brush(CreateSolidBrush(back));
    FillRect(dc, &rc, brush.Get());
    HGDIOBJ old = SelectObject(dc, list_->Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, fore);
    const std::string text = TipText(list_->Model().ShownTextAt(index_));
    const std::vector<int>& tabs = list_->Model().PixelTabs();
    TabbedTextOutA(dc, 1, (rc.bottom - FontTextHeight(list_->Font())) / 2, text.c_str(),
                   static_cast<int>(text.size()), static_cast<int>(tabs.size()),
                   tabs.empty() ? nullptr : tabs.data(), -1);
    SelectObject(dc, old);
  }
  EndPaint(window, &ps);
}

}  // namespace listctrls::win32
