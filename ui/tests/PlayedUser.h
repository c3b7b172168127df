#pragma once
// The user of a window test, played on a second thread: it finds the windows and controls,
// types, clicks and answers message boxes, and notes what went wrong for the test thread to
// check. When it gives up, every window of the process is closed so the test cannot hang.

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Handles.h"

namespace ui::testing {

// The child with this control id, or null.
HWND ChildById(HWND window, int id);
std::string TextOf(HWND control);
RECT RectOf(HWND window);

// The rectangle a window of this thread had when it was about to be shown: what the program set,
// before the display or its window manager had any say in it.
class RectAtShow {
 public:
  explicit RectAtShow(const char* caption) : caption_(caption) {
    self_ = this;
    hook_.Reset(SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId()));
  }
  ~RectAtShow() {
    hook_.Reset();
    self_ = nullptr;
  }
  RectAtShow(const RectAtShow&) = delete;
  RectAtShow& operator=(const RectAtShow&) = delete;
  bool seen = false;
  RECT rect{};

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && self_ != nullptr && !self_->seen && m->message == WM_SHOWWINDOW &&
        m->wParam != FALSE) {
      char text[256] = {};
      GetWindowTextA(m->hwnd, text, sizeof(text));
      if (self_->caption_ == text) {
        GetWindowRect(m->hwnd, &self_->rect);
        self_->seen = true;
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline RectAtShow* self_ = nullptr;
  std::string caption_;
  platform::win32::OwnedHook hook_;
};

// The user, on a thread of its own. What goes wrong is noted and checked by the test thread;
// when the user gives up, every window of the process is closed so the test cannot hang.
class User {
 public:
  explicit User(std::function<void(User&)> script)
      : thread_([this, script] {
          script(*this);
          if (!problems.empty()) CloseEverything();
        }) {}
  ~User() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  bool Check(bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
    return ok;
  }
  // The window with this caption, waited for.
  HWND Window(const char* caption);
  bool WaitFor(const std::function<bool()>& condition, const std::string& what);
  void Type(HWND window, int id, const std::string& text);
  void Click(HWND window, const std::string& caption);
  // Answers the message box with this caption; its text.
  std::string Box(const char* caption, int button = IDOK);
  void Shot(HWND window, const std::string& name);

  std::vector<std::string> problems;

 private:
  void CloseEverything();
  std::thread thread_;
};

}  // namespace ui::testing
