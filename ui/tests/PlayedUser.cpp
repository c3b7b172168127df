#include "ui/tests/PlayedUser.h"

#include "ui/tests/Screenshot.h"
#include "ui/tests/WindowDriver.h"

namespace ui::testing {
namespace {

BOOL CALLBACK CloseOne(HWND w, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == GetCurrentProcessId() && IsWindowVisible(w)) PostMessageA(w, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

HWND ChildById(HWND window, int id) {
  for (const auto& child : Children(window))
    if (child.id == id) return child.handle;
  return nullptr;
}

std::string TextOf(HWND control) {
  char text[1024] = {};
  SendMessageA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
  return text;
}

RECT RectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

HWND User::Window(const char* caption) {
  const HWND w = WaitForWindow(nullptr, caption);
  Check(w != nullptr, std::string("no window ") + caption);
  return w;
}

bool User::WaitFor(const std::function<bool()>& condition, const std::string& what) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > 20000) return Check(false, what);
    Sleep(10);
  }
  return true;
}

void User::Type(HWND window, int id, const std::string& text) {
  SendMessageA(ChildById(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void User::Click(HWND window, const std::string& caption) {
  Check(ClickButton(window, caption), "no button " + caption);
}

std::string User::Box(const char* caption, int button) {
  const HWND box = WaitForWindow("#32770", caption);
  if (!Check(box != nullptr, std::string("no box ") + caption)) return {};
  std::string text;
  for (const auto& child : Children(box)) {
    if (_stricmp(child.className.c_str(), "Static") == 0 && !child.text.empty() && text.empty())
      text = child.text;
  }
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
  WaitGone(box);
  return text;
}

void User::Shot(HWND window, const std::string& name) {
  SaveScreenshot(window, name);
}

void User::CloseEverything() {
  for (int round = 0; round < 50; ++round) {
    EnumWindows(&CloseOne, 0);
    Sleep(100);
  }
}

}  // namespace ui::testing
