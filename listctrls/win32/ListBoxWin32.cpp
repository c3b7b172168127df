#include "listctrls/win32/ListBoxWin32.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "listctrls/win32/ItemTipWin32.h"
#include "platform/win32/Handles.h"
#include "ui/Controls.h"

namespace listctrls::win32 {
namespace {

// The list's one timer of its own: any id serves, the control sets none.
constexpr UINT_PTR kHintTimer = 7;
// The first tip waits as long as the system's hint pause before it shows.
constexpr UINT kHintPause = 500;

}  // namespace

TKXListBoxWnd::TKXListBoxWnd(HWND parent, int id, RECT b, bool longList) {
  TItemTip::Acquire();
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | LBS_OWNERDRAWVARIABLE |
                LBS_HASSTRINGS | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT;
  if (!longList) style |= WS_VSCROLL;
  hwnd_ = CreateWindowExA(
      0, "LISTBOX", "", style, b.left, b.top, b.right - b.left, b.bottom - b.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  // An item message whose handling failed answers as the control answers a bad request.
  hook_.Attach(
      hwnd_, this, [this](UINT m, WPARAM w, LPARAM l) { return Message(m, w, l); }, LB_ERR);
  SetFont(ui::DialogFont());
  model_ = std::make_unique<TKXListBox>(*this);
  if (longList) {
    scrollBar_ = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 10, 10,
                                 parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    scrollBarTag_.Attach(scrollBar_, this);
    SetScrollRange(scrollBar_, SB_CTL, 0, 100, FALSE);
    model_->SetScrollBarWidth(GetSystemMetrics(SM_CXVSCROLL));
    model_->SetLongList(true);
    PlaceScrollBar();
  }
  model_->Resized();
}

TKXListBoxWnd::~TKXListBoxWnd() {
  if (TItemTip* tip = TItemTip::Instance()) tip->ListGone(this);
  model_.reset();  // releases the records while the control still holds them
  if (scrollBar_ != nullptr && IsWindow(scrollBar_)) {
    scrollBarTag_.Detach();
    DestroyWindow(scrollBar_);
  }
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    hook_.Detach();
    DestroyWindow(hwnd_);
  }
  TItemTip::Release();
}

TKXListBoxWnd* TKXListBoxWnd::FromHandle(HWND window) {
  return ui::Subclass::OwnerOf<TKXListBoxWnd>(window);
}

void TKXListBoxWnd::SetFont(HFONT font) {
  font_ = font;
  Native(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The text with a pixel above it (it is drawn one down from the row's top) and two below.
  itemHeight_ = FontTextHeight(font) + 3;
  avgCharWidth_ = win32::AverageCharWidth(font);
  Native(LB_SETITEMHEIGHT, 0, itemHeight_);
  if (model_) model_->FontChanged();
}

void TKXListBoxWnd::SetBounds(RECT b) {
  MoveWindow(hwnd_, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
  model_->Resized();
  PlaceScrollBar();
}

void TKXListBoxWnd::SetParentWindow(HWND parent) {
  SetParent(hwnd_, parent);
  if (scrollBar_ != nullptr) SetParent(scrollBar_, parent);
}

void TKXListBoxWnd::PlaceScrollBar() {
  if (scrollBar_ == nullptr) return;
  RECT r;
  GetWindowRect(hwnd_, &r);
  MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
  const int w = GetSystemMetrics(SM_CXVSCROLL);
  const int inset = IsWindows4() ? 1 : 0;  // inside the one-pixel border
  SetWindowPos(scrollBar_, HWND_TOP, r.right - w - inset, r.top + inset, w,
               r.bottom - r.top - 2 * inset, SWP_NOACTIVATE);
  InvalidateRect(scrollBar_, nullptr, TRUE);
}

int TKXListBoxWnd::LongContentWidth() const {
  RECT r;
  GetWindowRect(hwnd_, &r);
  // Inside the one-pixel border on either side, left of the own scroll bar.
  return r.right - r.left - 2 - GetSystemMetrics(SM_CXVSCROLL);
}

// --- the port --------------------------------------------------------------------------------

int TKXListBoxWnd::Count() const {
  return static_cast<int>(Native(LB_GETCOUNT, 0, 0));
}

int TKXListBoxWnd::AddString(const std::string& shown) {
  measuring_ = shown;
  const LRESULT r = Native(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  return r < 0 ? -1 : static_cast<int>(r);
}

int TKXListBoxWnd::InsertString(int index, const std::string& shown) {
  measuring_ = shown;
  const LRESULT r =
      Native(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(shown.c_str()));
  return r < 0 ? -1 : static_cast<int>(r);
}

void TKXListBoxWnd::DeleteString(int index) {
  Native(LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}
void TKXListBoxWnd::ResetContent() {
  Native(LB_RESETCONTENT, 0, 0);
}

bool TKXListBoxWnd::GetText(int index, std::string& shown) const {
  if (index < 0) return false;
  const LRESULT length = Native(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return false;
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const LRESULT got =
      Native(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  if (got < 0) return false;
  buffer.resize(static_cast<size_t>(std::min<LRESULT>(got, length)));
  shown = std::move(buffer);
  return true;
}

uintptr_t TKXListBoxWnd::ItemData(int index) const {
  const LRESULT r = Native(LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  return r == LB_ERR ? 0 : static_cast<uintptr_t>(r);
}

void TKXListBoxWnd::SetItemData(int index, uintptr_t data) {
  Native(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}

int TKXListBoxWnd::FindPrefix(int after, const std::string& prefix) const {
  const LRESULT r =
      Native(LB_FINDSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(prefix.c_str()));
  return r < 0 ? -1 : static_cast<int>(r);
}

int TKXListBoxWnd::CurSel() const {
  return static_cast<int>(Native(LB_GETCURSEL, 0, 0));
}
void TKXListBoxWnd::SetCurSel(int index) {
  Native(LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
bool TKXListBoxWnd::Selected(int index) const {
  return Native(LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}
void TKXListBoxWnd::SetSelected(int index, bool selected) {
  Native(LB_SETSEL, selected ? TRUE : FALSE, index);
}
void TKXListBoxWnd::SetCaretIndex(int index) {
  Native(LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
}
int TKXListBoxWnd::TopIndex() const {
  return static_cast<int>(Native(LB_GETTOPINDEX, 0, 0));
}
void TKXListBoxWnd::SetTopIndex(int index) {
  Native(LB_SETTOPINDEX, static_cast<WPARAM>(std::max(index, 0)), 0);
}
int TKXListBoxWnd::ItemHeightAt(int index) const {
  // The control keeps at least one pixel per item; a hidden item is one pixel high.
  const LRESULT r = Native(LB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0);
  return r < 0 ? itemHeight_ : r <= 1 ? 0 : static_cast<int>(r);
}
int TKXListBoxWnd::Height() const {
  RECT r;
  GetWindowRect(hwnd_, &r);
  return r.bottom - r.top;
}
int TKXListBoxWnd::Width() const {
  RECT r;
  GetWindowRect(hwnd_, &r);
  return r.right - r.left;
}
int TKXListBoxWnd::ClientWidth() const {
  RECT r;
  GetClientRect(hwnd_, &r);
  return r.right;
}
int TKXListBoxWnd::ClientHeight() const {
  RECT r;
  GetClientRect(hwnd_, &r);
  return r.bottom;
}
void TKXListBoxWnd::SetTabStops(const std::vector<int>& units) {
  Native(LB_SETTABSTOPS, units.size(),
         reinterpret_cast<LPARAM>(units.empty() ? nullptr : units.data()));
}
void TKXListBoxWnd::SetRedraw(bool on) {
  Native(WM_SETREDRAW, on ? TRUE : FALSE, 0);
  if (on) InvalidateRect(hwnd_, nullptr, TRUE);
}
void TKXListBoxWnd::InvalidateItem(int index) {
  RECT r;
  if (Native(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
    InvalidateRect(hwnd_, &r, TRUE);
}
void TKXListBoxWnd::Invalidate() {
  InvalidateRect(hwnd_, nullptr, TRUE);
}
int TKXListBoxWnd::ScrollThumb() const {
  return scrollBar_ == nullptr ? 0 : GetScrollPos(scrollBar_, SB_CTL);
}
void TKXListBoxWnd::SetScrollThumb(int position) {
  if (scrollBar_ != nullptr) SetScrollPos(scrollBar_, SB_CTL, position, TRUE);
}
void TKXListBoxWnd::PostShowItemTip(int index) {
  PostMessageA(hwnd_, MSG_SHOW_ITEM_TIP, static_cast<WPARAM>(index), 0);
}
void TKXListBoxWnd::ShowItemTip(int index, int clientY, bool capture) {
  TItemTip* tip = TItemTip::Instance();
  if (tip == nullptr) return;
  POINT p{0, clientY};
  ClientToScreen(hwnd_, &p);
  tip->ShowFor(this, index, p, capture);
}
void TKXListBoxWnd::HideItemTip() {
  TItemTip* tip = TItemTip::Instance();
  if (tip != nullptr && tip->List() == this) tip->Hide();
}
bool TKXListBoxWnd::ApplicationActive() const {
  DWORD process = 0;
  GetWindowThreadProcessId(GetForegroundWindow(), &process);
  return process == GetCurrentProcessId();
}
bool TKXListBoxWnd::ListIsActiveControl() const {
  const HWND focus = GetFocus();
  if (focus == nullptr) return false;
  if (focus == hwnd_ || focus == GetParent(hwnd_)) return true;
  return hostWindow != nullptr && (focus == hostWindow || IsChild(hostWindow, focus));
}

// --- drawing ---------------------------------------------------------------------------------

void TKXListBoxWnd::DrawItem(const DRAWITEMSTRUCT& d) {
  RECT rc = d.rcItem;
  HDC dc = d.hDC;
  const int index = static_cast<int>(d.itemID);
  const bool selected = (d.itemState & ODS_SELECTED) != 0;
  if (model_->CheckBoxes()) rc.left += kCheckBoxColumn;  // the box area stays unhighlighted
  FillRect(dc, &d.rcItem, GetSysColorBrush(COLOR_WINDOW));
  FillRect(dc, &rc, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (index < 0 || index >= Count()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  HGDIOBJ oldFont = SelectObject(dc, font_);
  const int textLeft = rc.left;
  rc.left += 2;  // the text keeps clear of the highlight's edge
  if (model_->CheckBoxes()) {
    if (HBITMAP bmp = CheckBitmap(model_->FlatCheckBoxes, model_->CheckMarks(index))) {
      const platform::win32::OwnedMemoryDC mem(CreateCompatibleDC(dc));
      HGDIOBJ old = SelectObject(mem.Get(), bmp);
      // The 13-pixel box sits one pixel inside the check-box column (the text starts 2 pixels
      // past it), centred on the row.
      BitBlt(dc, rc.left - 16, rc.top + (rc.bottom - rc.top - 13) / 2, 13, 13, mem.Get(), 0, 0,
             SRCCOPY);
      SelectObject(mem.Get(), old);
    }
  }
  const std::string text = model_->ShownTextAt(index);
  if (model_->HasCharacterTabs()) {
    const std::vector<int>& tabs = model_->PixelTabs();
    // One pixel down, as DT_VCENTER places the untabbed text; tabs count from the item's edge.
    TabbedTextOutA(dc, rc.left, rc.top + 1, text.c_str(), static_cast<int>(text.size()),
                   static_cast<int>(tabs.size()), tabs.data(), textLeft - 1);
  } else {
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  SelectObject(dc, oldFont);
  if ((d.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &d.rcItem);
}

// --- the parent's messages -------------------------------------------------------------------

bool TKXListBoxWnd::ParentMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT& result) {
  switch (message) {
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (m->CtlType != ODT_LISTBOX) return false;
      TKXListBoxWnd* self = FromHandle(GetDlgItem(parent, static_cast<int>(m->CtlID)));
      if (self == nullptr) return false;
      // The item being added is the one whose shown text the list remembered.
      m->itemHeight = static_cast<UINT>(self->measureItem ? self->measureItem(self->measuring_)
                                                          : self->itemHeight_);
      result = TRUE;
      return true;
    }
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      TKXListBoxWnd* self = d->CtlType == ODT_LISTBOX ? FromHandle(d->hwndItem) : nullptr;
      if (self == nullptr) return false;
      self->DrawItem(*d);
      result = TRUE;
      return true;
    }
    case WM_COMMAND: {
      TKXListBoxWnd* self = FromHandle(reinterpret_cast<HWND>(lParam));
      if (self == nullptr) return false;
      if (HIWORD(wParam) == LBN_SELCHANGE) self->model_->Click();
      result = 0;
      return true;
    }
    case WM_VSCROLL: {
      TKXListBoxWnd* self = FromHandle(reinterpret_cast<HWND>(lParam));
      if (self == nullptr || self->scrollBar_ != reinterpret_cast<HWND>(lParam)) return false;
      self->Scroll(wParam);
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

void TKXListBoxWnd::Scroll(WPARAM wParam) {
  TScrollCode code;
  int position = GetScrollPos(scrollBar_, SB_CTL);
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      code = TScrollCode::scLineUp;
      break;
    case SB_LINEDOWN:
      code = TScrollCode::scLineDown;
      break;
    case SB_PAGEUP:
      code = TScrollCode::scPageUp;
      break;
    case SB_PAGEDOWN:
      code = TScrollCode::scPageDown;
      break;
    case SB_THUMBPOSITION:
      code = TScrollCode::scPosition;
      position = HIWORD(wParam);
      break;
    case SB_TOP:
      code = TScrollCode::scPosition;
      position = 0;
      break;
    case SB_BOTTOM:
      code = TScrollCode::scPosition;
      position = 100;  // the scroll bar's range is 0 to 100, one position a start key
      break;
    case SB_ENDSCROLL:
      HideItemTip();
      return;
    default:
      return;
  }
  model_->LongScroll(code, position);
  SetScrollPos(scrollBar_, SB_CTL, position, TRUE);
}

void TKXListBoxWnd::HandOnToScrollBar(int x, int y, bool doubleClick) {
  if (scrollBar_ == nullptr) return;
  POINT p{x, y};
  MapWindowPoints(hwnd_, scrollBar_, &p, 1);
  ReleaseCapture();
  SendMessageA(scrollBar_, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM(p.x, p.y));
  if (model_->Host() != nullptr && model_->Host()->DroppedDown()) SetCapture(hwnd_);
}

void TKXListBoxWnd::HandOnToNativeScrollBar(int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd_, &p);
  ReleaseCapture();
  // The platform's own tracking of its scroll bar, as for a press on the frame.
  hook_.CallOriginal(WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(p.x, p.y));
  if (model_->Host() != nullptr && model_->Host()->DroppedDown()) SetCapture(hwnd_);
}

// --- the list's own messages -----------------------------------------------------------------

LRESULT TKXListBoxWnd::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  if (selfMessage_ > 0 || !model_) return hook_.CallOriginal(message, wParam, lParam);
  TKXListBox& m = *model_;
  const bool hosted = m.Host() != nullptr;
  // Other code asking about an index that is no item gets the control's usual answer.
  const bool notAnItem = static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= m.Count();
  if (notAnItem &&
      (message == LB_GETTEXT || message == LB_GETTEXTLEN || message == LB_DELETESTRING))
    return LB_ERR;
  if (message == LB_INSERTSTRING && static_cast<int>(wParam) > m.Count()) return LB_ERR;
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
    case LB_ADDSTRING:
      return m.Add(reinterpret_cast<const char*>(lParam));
    case LB_INSERTSTRING: {
      const int index = static_cast<int>(wParam) < 0 ? m.Count() : static_cast<int>(wParam);
      m.Insert(index, reinterpret_cast<const char*>(lParam));
      return index;
    }
    case LB_DELETESTRING: {
      m.Delete(static_cast<int>(wParam));
      return m.Count();
    }
    case LB_RESETCONTENT: {
      m.Clear();
      return 0;
    }
    case LB_GETTEXT: {
      const std::string full = m.Strings(static_cast<int>(wParam));
      std::memcpy(reinterpret_cast<char*>(lParam), full.c_str(), full.size() + 1);
      return static_cast<LRESULT>(full.size());
    }
    case LB_GETTEXTLEN:
      return static_cast<LRESULT>(m.Strings(static_cast<int>(wParam)).size());
    case LB_GETITEMDATA:
      return static_cast<LRESULT>(m.Objects(static_cast<int>(wParam)));
    case LB_SETITEMDATA: {
      m.SetObjects(static_cast<int>(wParam), static_cast<uintptr_t>(lParam));
      return 0;
    }
    case LB_SETCURSEL: {
      m.SetItemIndex(static_cast<int>(wParam));
      return m.ItemIndex();
    }
    case WM_KEYDOWN:
      m.KeyDown(static_cast<int>(wParam));
      return 0;
    case WM_CHAR: {
      const LRESULT r = Native(message, wParam, lParam);
      m.KeyPress(static_cast<char>(wParam));
      return r;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (hosted) {
        const THostedPress press =
            message == WM_LBUTTONDOWN ? m.HostedLeftButtonDown(x, y) : m.HostedDoubleClick(x, y);
        if (press == THostedPress::ToScrollBar)
          HandOnToScrollBar(x, y, message == WM_LBUTTONDBLCLK);
        else if (press == THostedPress::ToNativeScrollBar)
          HandOnToNativeScrollBar(x, y);
        else if (m.clickedInList)
          m.MouseDown(x, y);
        if (message == WM_LBUTTONDBLCLK && press == THostedPress::None && m.OnDblClick)
          m.OnDblClick();
        return 0;
      } else {
        m.Exit();  // hides the tip
        const LRESULT r = Native(message, wParam, lParam);
        m.MouseDown(x, y);
        if (message == WM_LBUTTONDBLCLK && m.OnDblClick) m.OnDblClick();
        return r;
      }
    case WM_LBUTTONUP:
      if (hosted) {
        m.HostedLeftButtonUp();
        return 0;
      }
      break;
    case WM_RBUTTONUP:
      m.RightButtonUp(x, y);
      break;
    case WM_MOUSEMOVE: {
      const LRESULT r = hosted ? 0 : Native(message, wParam, lParam);
      m.MouseMove(x, y);
      // The first tip waits for the hint pause, as a hint does.
      if (m.ShowHint && m.ItemTipEnable) SetTimer(hwnd_, kHintTimer, kHintPause, nullptr);
      return r;
    }
    case WM_TIMER:
      if (wParam == kHintTimer) {
        KillTimer(hwnd_, kHintTimer);
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        m.HintShown(p.x, p.y);
        return 0;
      }
      break;
    case WM_CANCELMODE:
      m.CancelMode();
      break;
    case WM_KILLFOCUS:
      m.Exit();
      break;
    case WM_VSCROLL:
      if (LOWORD(wParam) == SB_ENDSCROLL) HideItemTip();
      break;
    case WM_SIZE: {
      const LRESULT r = Native(message, wParam, lParam);
      m.Resized();
      PlaceScrollBar();
      return r;
    }
    case WM_MOVE: {
      const LRESULT r = Native(message, wParam, lParam);
      PlaceScrollBar();
      return r;
    }
    case MSG_SHOW_ITEM_TIP:
      m.ShowItemTipMessage(static_cast<int>(wParam));
      return 0;
    case WM_DESTROY:
      m.FreeAllRecords();
      break;
    default:
      break;
  }
  return Native(message, wParam, lParam);
}

}  // namespace listctrls::win32
