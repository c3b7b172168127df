#include "listctrls/win32/ItemTipWin32.h"

#include <array>
#include <string>

#include "listctrls/ItemTip.h"
#include "listctrls/win32/ListBoxWin32.h"
#include "platform/CallbackErrors.h"

namespace listctrls::win32 {
namespace {

TItemTip* g_tip = nullptr;
int g_references = 0;
const char* const kTipClass = "TKXItemTip";

struct BitmapCache {
  std::array<HBITMAP, 16> slots{};
  ~BitmapCache() {
    for (HBITMAP& b : slots)
      if (b != nullptr) DeleteObject(b);
  }
};

}  // namespace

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

HBITMAP CheckBitmap(int slot) {
  static BitmapCache cache;
  static const char* const names[16] = {
      "KXCB_UNCHECKED",          "KXCB_CHECKED",          "KXCB_GRAYED",
      "KXCB_UNCHECKED_DOWN",     "KXCB_CHECKED_DOWN",     "KXCB_GRAYED_DOWN",
      "KXCB_UNCHECKED_DISABLED", "KXCB_CHECKED_DISABLED", "KXCB_GRAYED_DISABLED",
      "KXLB_FLAT_UNCHECKED",     "KXLB_FLAT_CHECKED",     "KXLB_FLAT_GRAYED",
      "KXRB_UNCHECKED",          "KXRB_CHECKED",          "KXRB_UNCHECKED_DISABLED",
      "KXRB_CHECKED_DISABLED"};
  if (slot < 0 || slot >= 16) return nullptr;
  HBITMAP& b = cache.slots[static_cast<size_t>(slot)];
  if (b == nullptr) b = LoadBitmapA(GetModuleHandleA(nullptr), names[slot]);
  return b;
}

TItemTip* TItemTip::Acquire() {
  if (g_references++ == 0) g_tip = new TItemTip();
  return g_tip;
}

void TItemTip::Release() {
  if (g_references == 0) return;
  if (--g_references == 0) {
    delete g_tip;
    g_tip = nullptr;
  }
}

TItemTip* TItemTip::Instance() {
  return g_tip;
}
bool TItemTip::HookInstalled() {
  return g_tip != nullptr && g_tip->hook_ != nullptr;
}

TItemTip::TItemTip() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = &TItemTip::Procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kTipClass;
    RegisterClassExA(&wc);
    registered = true;
  }
  const DWORD ex = WS_EX_TOPMOST | WS_EX_NOACTIVATE | (IsWindows4() ? WS_EX_TOOLWINDOW : 0);
  window_ = CreateWindowExA(ex, kTipClass, "", WS_POPUP | WS_DISABLED | WS_BORDER, 0, 0, 10, 10,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  hook_ = SetWindowsHookExA(WH_KEYBOARD, &TItemTip::KeyHook, nullptr, GetCurrentThreadId());
}

TItemTip::~TItemTip() {
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  if (window_ != nullptr) DestroyWindow(window_);
}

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
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, list_->Font());
  const std::string text = TipText(list_->Model().ShownTextAt(index_));
  const std::vector<int>& tabs = list_->Model().PixelTabs();
  const DWORD extent =
      GetTabbedTextExtentA(dc, text.c_str(), static_cast<int>(text.size()),
                           static_cast<int>(tabs.size()), tabs.empty() ? nullptr : tabs.data());
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  RECT client{};
  GetClientRect(list_->Handle(), &client);
  const int listWidth = list_->Model().LongList() ? list_->LongContentWidth() : client.right;
  WorkArea area;
  RECT work{};
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) area = {true, work.left, work.right};
  const TipRect r = PlaceItemTip(LOWORD(extent), listWidth, x_, list_->Model().CheckBoxes(), area);
  showing_ = true;
  if (GetCapture() == nullptr && capture) SetCapture(list_->Handle());
  SetWindowPos(window_, HWND_TOPMOST, r.x, y_, r.width, list_->ItemHeight(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
}

void TItemTip::Hide() {
  if (!showing_) return;
  if (list_ != nullptr && list_->Model().Host() == nullptr &&
      (GetKeyState(VK_LBUTTON) & 0x8000) == 0 && GetCapture() == list_->Handle())
    ReleaseCapture();
  ShowWindow(window_, SW_HIDE);
  showing_ = false;
}

void TItemTip::ListGone(TKXListBoxWnd* list) {
  if (list_ != list) return;
  ShowWindow(window_, SW_HIDE);
  showing_ = false;
  list_ = nullptr;
}

void TItemTip::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  RECT rc;
  GetClientRect(window_, &rc);
  if (list_ != nullptr) {
    const COLORREF back = selected_ ? GetSysColor(COLOR_HIGHLIGHT) : list_->ItemTipColor;
    const COLORREF fore = GetSysColor(selected_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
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
  EndPaint(window_, &ps);
}

LRESULT CALLBACK TItemTip::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && g_tip != nullptr && g_tip->window_ == window) {
    platform::GuardCallback([] { g_tip->Paint(); });
    return 0;
  }
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace listctrls::win32
