#include "listctrls/win32/AccessibleBase.h"

#include "platform/win32/LateBound.h"

namespace listctrls::win32 {
namespace {

platform::win32::LateBound<decltype(&CreateStdAccessibleObject)> g_standardObject(
    "oleacc.dll", "CreateStdAccessibleObject");
platform::win32::LateBound<decltype(&AccessibleObjectFromWindow)> g_objectOfWindow(
    "oleacc.dll", "AccessibleObjectFromWindow");
platform::win32::LateBound<decltype(&LresultFromObject)> g_resultOfObject("oleacc.dll",
                                                                          "LresultFromObject");
platform::win32::LateBound<decltype(&SysAllocStringLen)> g_allocateBstr("oleaut32.dll",
                                                                        "SysAllocStringLen");
platform::win32::LateBound<decltype(&SysStringLen)> g_bstrLength("oleaut32.dll", "SysStringLen");

}  // namespace

HRESULT StandardObject(HWND window, REFIID id, void** out) {
  *out = nullptr;
  if (!g_standardObject) return E_FAIL;
  return g_standardObject.get()(window, OBJID_CLIENT, id, out);
}

HRESULT ObjectOfWindow(HWND window, REFIID id, void** out) {
  *out = nullptr;
  if (!g_objectOfWindow) return E_FAIL;
  return g_objectOfWindow.get()(window, OBJID_CLIENT, id, out);
}

UINT BstrLength(BSTR text) {
  return g_bstrLength ? g_bstrLength.get()(text) : 0;
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

BSTR ToBstr(const std::string& text) {
  const int n =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  BSTR b = g_allocateBstr ? g_allocateBstr.get()(nullptr, static_cast<UINT>(n)) : nullptr;
  if (b != nullptr && n > 0)
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), b, n);
  return b;
}

std::string RawLabel(HWND control) {
  for (HWND w = GetWindow(control, GW_HWNDPREV); w != nullptr; w = GetWindow(w, GW_HWNDPREV)) {
    char name[16] = {};
    GetClassNameA(w, name, sizeof(name));
    if (lstrcmpiA(name, "Static") == 0) return WindowText(w);
    if ((GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP) != 0) break;
  }
  return std::string();
}

HRESULT AccessibleBase::QueryInterface(REFIID id, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
      IsEqualIID(id, __uuidof(IAccessible))) {
    *out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG AccessibleBase::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT AccessibleBase::GetTypeInfoCount(UINT* count) {
  if (count != nullptr) *count = 0;
  return S_OK;
}

HRESULT AccessibleBase::get_accDescription(VARIANT, BSTR* text) {
  if (text != nullptr) *text = nullptr;
  return S_FALSE;
}

HRESULT AccessibleBase::get_accHelp(VARIANT, BSTR* help) {
  if (help != nullptr) *help = nullptr;
  return S_FALSE;
}

HRESULT AccessibleBase::get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) {
  if (file != nullptr) *file = nullptr;
  if (topic != nullptr) *topic = 0;
  return S_FALSE;
}

LRESULT AccessibleBase::Answer(WPARAM wParam) {
  const LRESULT result =
      g_resultOfObject ? g_resultOfObject.get()(__uuidof(IAccessible), wParam, this) : 0;
  Release();
  return result;
}

}  // namespace listctrls::win32
