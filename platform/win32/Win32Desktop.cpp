#include "platform/win32/Win32Desktop.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/Handles.h"

namespace platform::win32 {
namespace {

HWND H(WindowId id) {
  return reinterpret_cast<HWND>(id);
}
WindowId Id(HWND window) {
  return reinterpret_cast<WindowId>(window);
}

BOOL CALLBACK CountOne(HWND, LPARAM param) {
  ++*reinterpret_cast<int*>(param);
  return TRUE;
}

}  // namespace

WindowId Win32Desktop::FindTopLevel(const char* className, const char* title) {
  return Id(FindWindowA(className, title));
}

WindowId Win32Desktop::FindChild(WindowId parent, const char* className) {
  if (parent == 0) return 0;
  return Id(FindWindowExA(H(parent), nullptr, className, nullptr));
}

int Win32Desktop::CountTopLevel() {
  int count = 0;
  EnumWindows(&CountOne, reinterpret_cast<LPARAM>(&count));
  return count;
}

WindowId Win32Desktop::TopWindow() {
  return Id(GetTopWindow(nullptr));
}

WindowId Win32Desktop::NextBelow(WindowId window) {
  return Id(GetWindow(H(window), GW_HWNDNEXT));
}

bool Win32Desktop::IsVisible(WindowId window) {
  return IsWindowVisible(H(window)) != FALSE;
}

std::string Win32Desktop::Title(WindowId window, std::size_t maxChars) {
  std::string text(maxChars + 1, '\0');
  const int got = GetWindowTextA(H(window), text.data(), static_cast<int>(maxChars + 1));
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

void Win32Desktop::Post(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  PostMessageA(H(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

intptr_t Win32Desktop::Send(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return static_cast<intptr_t>(
      SendMessageA(H(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

WindowId Win32Desktop::Foreground() {
  return Id(GetForegroundWindow());
}

void Win32Desktop::SetForeground(WindowId window) {
  SetForegroundWindow(H(window));
}

void Win32Desktop::Enable(WindowId window, bool enabled) {
  if (window != 0) EnableWindow(H(window), enabled ? TRUE : FALSE);
}

void Win32Desktop::Show(WindowId window, bool shown) {
  if (window != 0) ShowWindow(H(window), shown ? SW_SHOW : SW_HIDE);
}

void Win32Desktop::SetParent(WindowId window, WindowId parent) {
  if (window != 0) ::SetParent(H(window), H(parent));
}

std::string Win32Desktop::ClassName(WindowId window) {
  if (window == 0) return std::string();
  char name[257] = {};
  const int got = GetClassNameA(H(window), name, static_cast<int>(sizeof name));
  return got > 0 ? std::string(name, static_cast<std::size_t>(got)) : std::string();
}

bool Win32Desktop::IsTopLevel(WindowId window) {
  if (window == 0 || !IsWindow(H(window))) return false;
  return (GetWindowLongPtrA(H(window), GWL_STYLE) & WS_CHILD) == 0;
}

bool Win32Desktop::IsMinimized(WindowId window) {
  return window != 0 && IsIconic(H(window)) != FALSE;
}

std::string Win32Desktop::ExecutableName(WindowId window) {
  DWORD processId = 0;
  if (window == 0 || GetWindowThreadProcessId(H(window), &processId) == 0) return {};
  // The limited right is granted even for an elevated program's process.
  const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return {};
  char path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (!QueryFullProcessImageNameA(process.Get(), 0, path, &size)) return {};
  const std::string full(path, size);
  const auto cut = full.find_last_of("\\/");
  return cut == std::string::npos ? full : full.substr(cut + 1);
}

void Win32Desktop::Restore(WindowId window) {
  // The window may belong to another program that is busy: do not wait for it.
  if (window != 0) ShowWindowAsync(H(window), SW_RESTORE);
}

uint32_t Win32Desktop::RegisterMessage(const std::string& name) {
  return RegisterWindowMessageA(name.c_str());
}

std::optional<std::string> Win32Desktop::GlobalAtomName(uint16_t atom, std::size_t maxChars) {
  // An atom's name has at most 255 characters: read it whole, then cut it.
  char name[256] = {};
  SetLastError(ERROR_SUCCESS);
  const UINT got = GlobalGetAtomNameA(atom, name, static_cast<int>(sizeof name));
  if (got == 0 && GetLastError() != ERROR_SUCCESS) return std::nullopt;
  return std::string(name, std::min<std::size_t>(got, maxChars));
}

}  // namespace platform::win32
