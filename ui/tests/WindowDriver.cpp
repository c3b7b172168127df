#include "ui/tests/WindowDriver.h"

namespace ui::testing {
namespace {

struct Search {
  const char* className;
  std::string caption;
  HWND found = nullptr;
};

BOOL CALLBACK Match(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  char cls[128] = {};
  GetClassNameA(window, cls, sizeof(cls));
  char title[512] = {};
  GetWindowTextA(window, title, sizeof(title));
  if ((search->className == nullptr || _stricmp(cls, search->className) == 0) &&
      search->caption == title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK Collect(HWND child, LPARAM param) {
  auto* list = reinterpret_cast<std::vector<ChildInfo>*>(param);
  char cls[128] = {};
  GetClassNameA(child, cls, sizeof(cls));
  const int length = GetWindowTextLengthA(child);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(child, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  list->push_back({child, cls, text, IsWindowVisible(child) != FALSE, GetDlgCtrlID(child)});
  return TRUE;
}

struct FindState {
  const char* cls;
  const std::string* text;
  HWND found;
};

BOOL CALLBACK FindOne(HWND child, LPARAM param) {
  auto* f = reinterpret_cast<FindState*>(param);
  char cls[128] = {};
  GetClassNameA(child, cls, sizeof(cls));
  char text[512] = {};
  GetWindowTextA(child, text, sizeof(text));
  if (_stricmp(cls, f->cls) == 0 && *f->text == text && IsWindowVisible(child)) {
    f->found = child;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND WaitForWindow(const char* className, const std::string& caption, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  do {
    Search search{className, caption};
    EnumWindows(&Match, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    Sleep(20);
  } while (GetTickCount() - start < timeoutMs);
  return nullptr;
}

std::vector<ChildInfo> Children(HWND window) {
  std::vector<ChildInfo> list;
  EnumChildWindows(window, &Collect, reinterpret_cast<LPARAM>(&list));
  return list;
}

HWND FindChild(HWND window, const char* className, const std::string& text) {
  FindState find{className, &text, nullptr};
  EnumChildWindows(window, &FindOne, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

HWND WaitForChild(HWND window, const char* className, const std::string& text, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (const HWND child = FindChild(window, className, text)) return child;
    if (GetTickCount() - start > timeoutMs || !IsWindow(window)) return nullptr;
    Sleep(20);
  }
}

bool ClickButton(HWND window, const std::string& caption) {
  const HWND button = FindChild(window, "Button", caption);
  if (button == nullptr) return false;
  PostMessageA(button, BM_CLICK, 0, 0);
  return true;
}

bool WaitGone(HWND window, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

}  // namespace ui::testing
