#include "listctrls/win32/ComboBoxAccessible.h"

#include <cctype>
#include <string>

#include "listctrls/win32/AccessibleBase.h"
#include "platform/FormKeys.h"

namespace listctrls::win32 {
namespace {

class ComboAccessible final : public AccessibleBase {
 public:
  explicit ComboAccessible(const ComboParts& parts) : parts_(parts) {
    StandardObject(parts.combo, __uuidof(IAccessible), reinterpret_cast<void**>(&standard_));
  }
  ~ComboAccessible() override {
    if (standard_ != nullptr) standard_->Release();
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!Alive()) return RPC_E_DISCONNECTED;
    return standard_ != nullptr ? standard_->get_accParent(parent) : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    *count = parts_.list != nullptr ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (child.vt != VT_I4 || child.lVal != 1 || parts_.list == nullptr) return E_INVALIDARG;
    // The list is the system's own list box object: its items are the native texts.
    return ObjectOfWindow(parts_.list, IID_IDispatch, reinterpret_cast<void**>(out));
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    const std::string label = ComboLabel(parts_.combo);
    if (label.empty()) return S_FALSE;
    *name = ToBstr(label);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    *value = ToBstr(WindowText(parts_.edit));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_COMBOBOX;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (state == nullptr) return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    LONG s = STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == parts_.edit) s |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowEnabled(parts_.combo)) s |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(parts_.combo)) s |= STATE_SYSTEM_INVISIBLE;
    if (parts_.panel != nullptr)
      s |= IsWindowVisible(parts_.panel) ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    state->vt = VT_I4;
    state->lVal = s;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    if (keys == nullptr) return E_POINTER;
    *keys = nullptr;
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    const char m = platform::Mnemonic(RawLabel(parts_.combo));
    if (m == 0) return S_FALSE;
    *keys = ToBstr(std::string("Alt+") +
                   static_cast<char>(std::toupper(static_cast<unsigned char>(m))));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    const HWND f = GetFocus();
    if (f == parts_.edit || f == parts_.combo) {
      focus->vt = VT_I4;
      focus->lVal = CHILDID_SELF;
    } else {
      focus->vt = VT_EMPTY;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection == nullptr) return E_POINTER;
    selection->vt = VT_EMPTY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (action == nullptr) return E_POINTER;
    *action = nullptr;
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child) || parts_.panel == nullptr) return S_FALSE;
    *action = ToBstr(IsWindowVisible(parts_.panel) ? "Close" : "Open");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    if ((flags & SELFLAG_TAKEFOCUS) != 0) SetFocus(parts_.edit);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
      return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    RECT r{};
    GetWindowRect(parts_.combo, &r);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!Alive()) return RPC_E_DISCONNECTED;
    return standard_ != nullptr ? standard_->accNavigate(direction, start, end) : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (child == nullptr) return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    RECT r{};
    GetWindowRect(parts_.combo, &r);
    const POINT p{x, y};
    if (PtInRect(&r, p)) {
      child->vt = VT_I4;
      child->lVal = CHILDID_SELF;
    } else {
      child->vt = VT_EMPTY;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child) || parts_.panel == nullptr) return DISP_E_MEMBERNOTFOUND;
    // As the F4 key in the edit.
    PostMessageA(parts_.edit, WM_KEYDOWN, VK_F4, 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!IsSelf(child) || value == nullptr) return E_INVALIDARG;
    const int length = static_cast<int>(BstrLength(value));
    const int n = WideCharToMultiByte(CP_ACP, 0, value, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, value, length, text.data(), n, nullptr, nullptr);
    // As a paste into the edit: the box searches its list for the text.
    SetWindowTextA(parts_.edit, text.c_str());
    return S_OK;
  }

 private:
  bool Alive() const { return IsWindow(parts_.combo) && IsWindow(parts_.edit); }

  ComboParts parts_;
  IAccessible* standard_ = nullptr;
};

}  // namespace

std::string ComboLabel(HWND combo) {
  return platform::SpokenText(RawLabel(combo));
}

LRESULT AnswerComboObject(const ComboParts& parts, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return 0;
  return (new ComboAccessible(parts))->Answer(wParam);
}

}  // namespace listctrls::win32
