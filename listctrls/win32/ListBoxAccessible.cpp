#include "listctrls/win32/ListBoxAccessible.h"

#include "listctrls/win32/AccessibleBase.h"
#include "listctrls/win32/ListBoxWin32.h"
#include "platform/FormKeys.h"

namespace listctrls::win32 {
namespace {

class ListAccessible final : public AccessibleBase {
 public:
  ListAccessible(HWND list, HWND namedBy) : list_(list), namedBy_(namedBy) {
    StandardObject(list, __uuidof(IAccessible), reinterpret_cast<void**>(&standard_));
  }
  ~ListAccessible() override {
    if (standard_ != nullptr) standard_->Release();
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (Wnd() == nullptr) return RPC_E_DISCONNECTED;
    return standard_ != nullptr ? standard_->get_accParent(parent) : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    *count = w->Count();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** out) override {
    // The rows are simple elements of this object, addressed by their child id.
    if (out != nullptr) *out = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    if (IsSelf(child)) {
      const std::string label = platform::SpokenText(RawLabel(namedBy_));
      if (label.empty()) return S_FALSE;
      *name = ToBstr(label);
      return S_OK;
    }
    const int row = Row(w, child);
    if (row < 0) return E_INVALIDARG;
    *name = ToBstr(w->Model().ShownTextAt(row));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
    if (value != nullptr) *value = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    if (!IsSelf(child) && Row(w, child) < 0) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = IsSelf(child) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (state == nullptr) return E_POINTER;
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    LONG s = 0;
    if (IsSelf(child)) {
      s = STATE_SYSTEM_FOCUSABLE;
      if (!IsWindowVisible(list_)) s |= STATE_SYSTEM_INVISIBLE;
      if (w->ListIsActiveControl()) s |= STATE_SYSTEM_FOCUSED;
    } else {
      const int row = Row(w, child);
      if (row < 0) return E_INVALIDARG;
      TKXListBox& model = w->Model();
      s = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
      if (w->Selected(row)) s |= STATE_SYSTEM_SELECTED;
      if (row == model.FocusIndex() && w->ListIsActiveControl()) s |= STATE_SYSTEM_FOCUSED;
      if (model.CheckBoxes()) {
        const int mark = model.CheckMarks(row);
        if (mark == 1) s |= STATE_SYSTEM_CHECKED;
        if (mark == 2) s |= STATE_SYSTEM_MIXED;
      }
      // A hidden synonym takes no room: it is there, but never shown.
      if (w->ItemHeightAt(row) == 0)
        s |= STATE_SYSTEM_INVISIBLE;
      else if (!RowInView(w, row))
        s |= STATE_SYSTEM_OFFSCREEN;
    }
    state->vt = VT_I4;
    state->lVal = s;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
    if (keys != nullptr) *keys = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    focus->vt = VT_EMPTY;
    if (!w->ListIsActiveControl()) return S_OK;
    const int row = w->Model().FocusIndex();
    focus->vt = VT_I4;
    focus->lVal = row >= 0 ? row + 1 : CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection == nullptr) return E_POINTER;
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    const int row = w->CurSel();
    selection->vt = row >= 0 ? VT_I4 : VT_EMPTY;
    if (row >= 0) selection->lVal = row + 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
    if (action != nullptr) *action = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    if ((flags & SELFLAG_TAKEFOCUS) != 0 && IsSelf(child)) SetFocus(list_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
      return E_POINTER;
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    RECT r{};
    if (IsSelf(child)) {
      GetWindowRect(list_, &r);
    } else {
      const int row = Row(w, child);
      if (row < 0) return E_INVALIDARG;
      if (SendMessageA(list_, LB_GETITEMRECT, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return E_FAIL;
      MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (end == nullptr) return E_POINTER;
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    const LONG count = w->Count();
    LONG to = 0;
    if (IsSelf(start)) {
      if (direction == NAVDIR_FIRSTCHILD)
        to = 1;
      else if (direction == NAVDIR_LASTCHILD)
        to = count;
      else
        return standard_ != nullptr ? standard_->accNavigate(direction, start, end) : E_FAIL;
    } else {
      if (Row(w, start) < 0) return E_INVALIDARG;
      if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN)
        to = start.lVal + 1;
      else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP)
        to = start.lVal - 1;
    }
    if (to < 1 || to > count) {
      end->vt = VT_EMPTY;
      return S_FALSE;
    }
    end->vt = VT_I4;
    end->lVal = to;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (child == nullptr) return E_POINTER;
    TKXListBoxWnd* w = Wnd();
    if (w == nullptr) return RPC_E_DISCONNECTED;
    POINT p{x, y};
    RECT r{};
    GetWindowRect(list_, &r);
    child->vt = VT_EMPTY;
    if (!PtInRect(&r, p)) return S_FALSE;
    ScreenToClient(list_, &p);
    const int row = w->Model().IndexAtY(p.y);
    child->vt = VT_I4;
    child->lVal = row >= 0 && row < w->Count() ? row + 1 : CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  TKXListBoxWnd* Wnd() const {
    return IsWindow(list_) ? TKXListBoxWnd::FromHandle(list_) : nullptr;
  }
  static int Row(TKXListBoxWnd* w, const VARIANT& child) {
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > w->Count()) return -1;
    return static_cast<int>(child.lVal) - 1;
  }
  bool RowInView(TKXListBoxWnd* w, int row) const {
    RECT item{}, client{};
    if (SendMessageA(list_, LB_GETITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item)) == LB_ERR)
      return false;
    GetClientRect(list_, &client);
    (void)w;
    return item.bottom > client.top && item.top < client.bottom;
  }

  HWND list_;
  HWND namedBy_;
  IAccessible* standard_ = nullptr;
};

}  // namespace

LRESULT AnswerListObject(HWND list, HWND namedBy, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return 0;
  if (TKXListBoxWnd::FromHandle(list) == nullptr) return 0;
  return (new ListAccessible(list, namedBy))->Answer(wParam);
}

}  // namespace listctrls::win32
