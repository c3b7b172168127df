#pragma once
// What the list controls' accessible objects share: reference counting, the IDispatch side
// that readers do not use, texts as a reader takes them, and the label that names a control.
// An object holds window handles only, never a pointer to a control: a reader may keep it
// after the control is gone, and it then answers that the object is disconnected.

#include <oleacc.h>
#include <windows.h>

#include <string>

namespace listctrls::win32 {

// The accessibility and automation libraries, loaded when a reader first asks
// (platform/win32/LateBound.h): a start without a reader does not load them. For the same reason
// the interface's identity is the compiler's (__uuidof(IAccessible)): the 64-bit import library's
// IID_IAccessible is imported from the accessibility library.
HRESULT StandardObject(HWND window, REFIID id, void** out);
HRESULT ObjectOfWindow(HWND window, REFIID id, void** out);
UINT BstrLength(BSTR text);

std::string WindowText(HWND window);
BSTR ToBstr(const std::string& text);
inline bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The text of the nearest static control before `control` among its siblings, mnemonic mark
// included; empty when a control that takes the focus comes first.
std::string RawLabel(HWND control);

class AccessibleBase : public IAccessible {
 public:
  virtual ~AccessibleBase() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }

  // Answers WM_GETOBJECT with this object and gives up the creator's reference.
  LRESULT Answer(WPARAM wParam);

 private:
  LONG refs_ = 1;
};

}  // namespace listctrls::win32
