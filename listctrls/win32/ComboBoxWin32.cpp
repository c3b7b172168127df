#include "listctrls/win32/ComboBoxWin32.h"

#include <algorithm>

#include "listctrls/Keys.h"
#include "listctrls/win32/ComboBoxAccessible.h"
#include "listctrls/win32/ItemTipWin32.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32Palette.h"
#include "ui/Controls.h"
#include "ui/WindowDpi.h"

namespace listctrls::win32 {
namespace {

constexpr int kListId = 100;
constexpr int kOkId = 1;
constexpr int kCancelId = 2;

}  // namespace

// The pop-up that hosts the list below the edit.
class TKXComboBoxWnd::Panel : public ui::Window {
 public:
  explicit Panel(TKXComboBoxWnd* owner) : owner_(owner) {
    Params p;
    p.className = "TKXDropPanel";
    p.style = WS_POPUP | WS_CLIPCHILDREN;
    p.exStyle = WS_EX_TOPMOST | (IsWindows4() ? WS_EX_TOOLWINDOW : 0);
    p.x = p.y = 0;
    p.width = p.height = 10;
    p.parent = GetDesktopWindow();
    p.classStyle = CS_SAVEBITS;
    p.background = GetSysColorBrush(COLOR_WINDOW);
    Create(p);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = 0;
    if (TKXListBoxWnd::ParentMessage(Handle(), message, wParam, lParam, result)) return result;
    switch (message) {
      case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED &&
            (LOWORD(wParam) == kOkId || LOWORD(wParam) == kCancelId))
          owner_->Model().FinishChecking(LOWORD(wParam) == kOkId, true);
        return 0;
      case WM_ACTIVATEAPP:
        if (wParam == FALSE) owner_->Model().SetDropDownOpen(false);
        break;
      case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
      default:
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
  }

 private:
  TKXComboBoxWnd* owner_;
};

// The raised frame around the edit in check-box mode.
class TKXComboBoxWnd::PanelEdit : public ui::Window {
 public:
  PanelEdit(TKXComboBoxWnd* owner, HWND parent) : owner_(owner) {
    Params p;
    p.className = "TKXComboPanelEdit";
    p.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    p.x = p.y = 0;
    p.width = p.height = 10;
    p.parent = parent;
    Create(p);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        RECT rc;
        GetClientRect(Handle(), &rc);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &rc, BDR_RAISEDOUTER, BF_RECT);
        if (GetFocus() == owner_->Edit()) {
          InflateRect(&rc, -1, -1);
          DrawFocusRect(dc, &rc);
        }
        EndPaint(Handle(), &ps);
        return 0;
      }
      case WM_COMMAND:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORSTATIC:
        return SendMessageA(owner_->Handle(), message, wParam, lParam);
      default:
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
  }

 private:
  TKXComboBoxWnd* owner_;
};

// The drop button inside the edit: a press toggles the panel.
class TKXComboBoxWnd::Button : public ui::Window {
 public:
  Button(TKXComboBoxWnd* owner, HWND parent) : owner_(owner) {
    Params p;
    p.className = "TKXDropButton";
    p.style = WS_CHILD | WS_VISIBLE;
    p.x = p.y = 0;
    p.width = 13;
    p.height = 10;
    p.parent = parent;
    Create(p);
    Reload(true);
  }
  void Reload(bool enabled) {
    bitmap_.Reset(
        LoadBitmapA(GetModuleHandleA(nullptr), enabled ? "BMP_CBODOWN" : "BMP_CBODOWN_DISABLED"));
    InvalidateRect(Handle(), nullptr, TRUE);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        RECT rc;
        GetClientRect(Handle(), &rc);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &rc, pressed_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if (platform::win32::HighContrastOn()) {
          // The arrow picture has colours of its own: in high contrast the arrow is drawn in
          // the scheme's button text (gray text while disabled).
          const int colour = IsWindowEnabled(owner_->Handle()) ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
          const int x = (rc.right - 7) / 2, y = (rc.bottom - 4) / 2;
          for (int row = 0; row < 4; ++row) {
            RECT line{x + row, y + row, x + 7 - row, y + row + 1};
            FillRect(dc, &line, GetSysColorBrush(colour));
          }
        } else if (bitmap_) {
          const platform::win32::OwnedMemoryDC mem(CreateCompatibleDC(dc));
          HGDIOBJ old = SelectObject(mem.Get(), bitmap_.Get());
          // The 9 by 7 arrow at the combo box's DPI.
          const int w = owner_->dpi_(9), h = owner_->dpi_(7);
          StretchBlt(dc, (rc.right - w) / 2, (rc.bottom - h) / 2, w, h, mem.Get(), 0, 0, 9, 7,
                     SRCCOPY);
          SelectObject(mem.Get(), old);
        }
        EndPaint(Handle(), &ps);
        return 0;
      }
      case WM_LBUTTONDOWN:
        pressed_ = true;
        InvalidateRect(Handle(), nullptr, TRUE);
        owner_->Model().DropButtonDown();
        return 0;
      case WM_LBUTTONUP:
        pressed_ = false;
        InvalidateRect(Handle(), nullptr, TRUE);
        if (owner_->Model().DropDownOpen()) SetCapture(owner_->ListWnd().Handle());
        owner_->Model().DropButtonUp();
        return 0;
      default:
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
  }

 private:
  TKXComboBoxWnd* owner_;
  platform::win32::OwnedBitmap bitmap_;
  bool pressed_ = false;
};

TKXComboBoxWnd::TKXComboBoxWnd(HWND parent, int id, RECT b, const ComboOptions& options) {
  Params p;
  p.className = "TKXComboBox";
  p.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP;
  p.exStyle = WS_EX_CONTROLPARENT;
  p.x = b.left;
  p.y = b.top;
  p.width = b.right - b.left;
  p.height = b.bottom - b.top;
  p.parent = parent;
  Create(p);
  SetWindowLongPtrA(Handle(), GWLP_ID, id);
  dpi_ = ui::WindowDpi(parent);
  font_ = ui::DialogFontAt(dpi_);
  edit_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | ES_AUTOHSCROLL, 0,
                          0, p.width, 20, Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  editHook_.Attach(edit_, this,
                   [this](UINT m, WPARAM w, LPARAM l) { return EditMessage(m, w, l); });
  const bool drop = options.style == TKXComboStyle::kxcsDropDown;
  if (drop) panel_ = std::make_unique<Panel>(this);
  list_ = std::make_unique<TKXListBoxWnd>(drop ? panel_->Handle() : Handle(), kListId,
                                          RECT{0, 20, p.width, p.height}, options.longList);
  list_->hostWindow = Handle();
  model_ = std::make_unique<TKXComboBox>(list_->Model(), *this, timers_);
  if (!options.pieces.empty()) model_->List().SetPieces(options.pieces);
  model_->SetDropDownCount(options.dropDownCount);
  if (drop) {
    model_->SetStyle(TKXComboStyle::kxcsDropDown);
    button_ = std::make_unique<Button>(this, edit_);
  }
  if (options.checkBoxes) model_->SetCheckBoxes(true);
  Arrange();
}

TKXComboBoxWnd::~TKXComboBoxWnd() {
  model_.reset();
  list_.reset();
  button_.reset();
  editHook_.Detach();
  panel_.reset();
  panelEdit_.reset();
}

HWND TKXComboBoxWnd::DropPanel() const {
  return panel_ ? panel_->Handle() : nullptr;
}
HWND TKXComboBoxWnd::DropButton() const {
  return button_ ? button_->Handle() : nullptr;
}

ComboParts TKXComboBoxWnd::Parts() const {
  return ComboParts{Handle(), edit_, list_ ? list_->Handle() : nullptr,
                    panel_ ? panel_->Handle() : nullptr};
}

HWND TKXComboBoxWnd::EditHost() const {
  return panelEdit_ ? panelEdit_->Handle() : edit_;
}

bool TKXComboBoxWnd::OwnsWindow(HWND w) const {
  if (w == nullptr) return false;
  return w == Handle() || IsChild(Handle(), w) ||
         (panel_ && (w == panel_->Handle() || IsChild(panel_->Handle(), w)));
}

void TKXComboBoxWnd::Arrange() {
  RECT rc;
  GetClientRect(Handle(), &rc);
  const ComboLayout l = model_->ArrangeParts(rc.right, rc.bottom, FontTextHeight(font_));
  const int width = rc.right;
  if (l.height != rc.bottom)
    SetWindowPos(Handle(), nullptr, 0, 0, width, l.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (panelEdit_) {
    MoveWindow(panelEdit_->Handle(), 0, 0, width, l.editHeight, TRUE);
    MoveWindow(edit_, dpi_(2), dpi_(3), width - dpi_(4), l.editHeight - dpi_(5), TRUE);
  } else {
    MoveWindow(edit_, 0, 0, width, l.editHeight, TRUE);
  }
  if (model_->Style() == TKXComboStyle::kxcsSimple) {
    list_->SetBounds(RECT{0, l.listTop, width, l.listTop + l.listHeight});
  } else if (button_) {
    RECT er;
    GetClientRect(edit_, &er);
    MoveWindow(button_->Handle(), er.right - l.buttonWidth - 1, 0, l.buttonWidth, er.bottom, TRUE);
    SendMessageA(edit_, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, l.buttonWidth + dpi_(3)));
  }
}

void TKXComboBoxWnd::SetDpi(const ui::Dpi& dpi, RECT b) {
  model_->SetDropDownOpen(false);
  dpi_ = dpi;
  font_ = ui::DialogFontAt(dpi_);
  SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  for (HWND button : {ok_, cancel_})
    if (button != nullptr) SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  list_->SetDpi(dpi_);
  // Arrange runs from the resize; a box of the same size is arranged all the same.
  MoveWindow(Handle(), b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
  Arrange();
}

void TKXComboBoxWnd::SetEnabled(bool enabled) {
  enabled_ = enabled;
  EnableWindow(Handle(), enabled);
  EnableWindow(edit_, enabled);
  if (button_) button_->Reload(enabled);
}

// --- ComboView -------------------------------------------------------------------------------

std::string TKXComboBoxWnd::EditText() const {
  const int length = GetWindowTextLengthA(edit_);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(edit_, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

void TKXComboBoxWnd::SetEditText(const std::string& text) {
  SetWindowTextA(edit_, text.c_str());
}

int TKXComboBoxWnd::SelStart() const {
  DWORD start = 0, end = 0;
  SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(std::min(start, end));
}

int TKXComboBoxWnd::SelEnd() const {
  DWORD start = 0, end = 0;
  SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(std::max(start, end));
}

void TKXComboBoxWnd::SetSelection(int anchor, int caret) {
  SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(anchor), static_cast<LPARAM>(caret));
}

void TKXComboBoxWnd::PostSelectAll() {
  PostMessageA(edit_, EM_SETSEL, 0, -1);
}
void TKXComboBoxWnd::FocusEdit() {
  if (GetFocus() != edit_) SetFocus(edit_);
}

void TKXComboBoxWnd::PassKeyToParent(int key, bool down) {
  // Return and Escape reach the form as its default and cancel commands.
  if (!down || (key != keys::kReturn && key != keys::kEscape)) return;
  HWND root = GetAncestor(Handle(), GA_ROOT);
  if (root != nullptr) PostMessageA(root, WM_COMMAND, key == keys::kReturn ? IDOK : IDCANCEL, 0);
}

void TKXComboBoxWnd::ShowDropPanel(int listHeight, int panelHeight, bool capture) {
  if (!panel_) return;
  RECT host, combo;
  GetWindowRect(EditHost(), &host);
  GetWindowRect(Handle(), &combo);
  const int width = combo.right - combo.left;
  list_->SetBounds(RECT{0, 0, width, listHeight});
  list_->PlaceScrollBar();
  if (ok_ != nullptr) {
    SendMessageA(ok_, BM_SETSTATE, FALSE, 0);
    SendMessageA(cancel_, BM_SETSTATE, FALSE, 0);
    const int buttons = dpi_(kPanelButtonHeight);
    MoveWindow(ok_, 0, listHeight, width / 2, buttons, TRUE);
    MoveWindow(cancel_, width / 2, listHeight, width - width / 2, buttons, TRUE);
  }
  SetWindowPos(panel_->Handle(), HWND_TOPMOST, host.left, host.bottom, width, panelHeight,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (list_->ScrollBar() != nullptr)
    SetWindowPos(list_->ScrollBar(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (capture) SetCapture(list_->Handle());
}

void TKXComboBoxWnd::HideDropPanel() {
  if (GetCapture() == list_->Handle()) ReleaseCapture();
  list_->HideItemTip();
  if (panel_) ShowWindow(panel_->Handle(), SW_HIDE);
}

void TKXComboBoxWnd::PressPanelButton(bool ok) {
  HWND b = ok ? ok_ : cancel_;
  if (b != nullptr) SendMessageA(b, BM_SETSTATE, TRUE, 0);
}

void TKXComboBoxWnd::SetCheckBoxMode(bool on) {
  ShowWindow(edit_, SW_HIDE);
  if (on) {
    if (panel_) {
      ok_ = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10,
                            panel_->Handle(), reinterpret_cast<HMENU>(kOkId),
                            GetModuleHandleA(nullptr), nullptr);
      cancel_ = CreateWindowExA(0, "BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0,
                                10, 10, panel_->Handle(), reinterpret_cast<HMENU>(kCancelId),
                                GetModuleHandleA(nullptr), nullptr);
      SendMessageA(ok_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      SendMessageA(cancel_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    panelEdit_ = std::make_unique<PanelEdit>(this, Handle());
    SetWindowLongPtrA(edit_, GWL_EXSTYLE,
                      GetWindowLongPtrA(edit_, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    SetParent(edit_, panelEdit_->Handle());
    HideCaret(edit_);
  } else {
    SetParent(edit_, Handle());
    SetWindowLongPtrA(edit_, GWL_EXSTYLE, GetWindowLongPtrA(edit_, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    panelEdit_.reset();
    if (ok_ != nullptr) DestroyWindow(ok_);
    if (cancel_ != nullptr) DestroyWindow(cancel_);
    ok_ = cancel_ = nullptr;
  }
  SetWindowPos(edit_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  ShowWindow(edit_, SW_SHOW);
  if (model_) Arrange();
}

// --- messages --------------------------------------------------------------------------------

LRESULT TKXComboBoxWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (TKXListBoxWnd::ParentMessage(Handle(), message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == edit_ && HIWORD(wParam) == EN_CHANGE && model_)
        model_->EditChanged();
      return 0;
    case WM_SIZE:
      if (model_) Arrange();
      return 0;
    case WM_MOVE:
      if (model_) model_->SetDropDownOpen(false);
      return 0;
    case WM_GETOBJECT:
      if (const LRESULT r = AnswerComboObject(Parts(), wParam, lParam)) return r;
      break;
    case WM_SETFOCUS:
      // Entering the combo box puts the focus into its edit, all of the text selected.
      SetFocus(edit_);
      if (model_ && model_->AutoSelect) PostSelectAll();
      if (model_) model_->Enter();
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (model_ && model_->CheckBoxes()) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

LRESULT TKXComboBoxWnd::EditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  auto native = [&] { return editHook_.CallOriginal(message, wParam, lParam); };
  switch (message) {
    case WM_GETDLGCODE: {
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) return native();
      return native() | DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    case WM_KEYDOWN: {
      const int key = static_cast<int>(wParam);
      model_->EditKeyDown(key);
      switch (key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_F4:
        case VK_RETURN:
        case VK_ESCAPE:
          return 0;
        default:
          return native();
      }
    }
    case WM_GETOBJECT: {
      // The focus stays in the edit: a reader asking it hears the whole combo box.
      if (const LRESULT r = AnswerComboObject(Parts(), wParam, lParam)) return r;
      return native();
    }
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {
        model_->EditAltKeyDown(static_cast<int>(wParam));
      }
      // The system sees the key as well: Alt let go after it then opens no menu.
      return native();
    case WM_CHAR: {
      bool pass = true;
      pass = model_->EditKeyPress(static_cast<char>(wParam));
      if (!pass || wParam == 27) return 0;
      return native();
    }
    case WM_KEYUP: {
      const LRESULT r = native();
      model_->EditKeyUp(static_cast<int>(wParam));
      return r;
    }
    case WM_SETFOCUS: {
      const LRESULT r = native();
      if (model_->CheckBoxes()) HideCaret(edit_);
      if (panelEdit_) InvalidateRect(panelEdit_->Handle(), nullptr, TRUE);
      return r;
    }
    case WM_PAINT: {
      // The themed edit paints its whole client area, the drop button inside it included:
      // the button paints itself again on top.
      const LRESULT r = native();
      if (button_)
        RedrawWindow(button_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      return r;
    }
    case WM_KILLFOCUS: {
      const LRESULT r = native();
      if (panelEdit_) InvalidateRect(panelEdit_->Handle(), nullptr, TRUE);
      model_->FocusLost();
      // Leaving the box means moving to another control of the same window. The focus going
      // to a message box or to another program leaves it the window's current control.
      const HWND next = reinterpret_cast<HWND>(wParam);
      if (next != nullptr && !OwnsWindow(next) &&
          GetAncestor(next, GA_ROOT) == GetAncestor(edit_, GA_ROOT))
        model_->Exit();
      return r;
    }
    default:
      return native();
  }
}

}  // namespace listctrls::win32
