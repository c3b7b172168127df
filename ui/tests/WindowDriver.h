#pragma once
// For window tests: a second thread of the test plays the user. It waits for a window of this
// process, reads its controls and presses its buttons while the test thread runs the window.

#include <windows.h>

#include <string>
#include <vector>

namespace ui::testing {

// The first visible top-level window of this process with the class (any when null) and
// caption, waiting up to timeoutMs; null when none came.
HWND WaitForWindow(const char* className, const std::string& caption, DWORD timeoutMs = 20000);

struct ChildInfo {
  HWND handle;
  std::string className;
  std::string text;
  bool visible;
  int id;
};
std::vector<ChildInfo> Children(HWND window);

// A visible child of the class whose text is text; null when none.
HWND FindChild(HWND window, const char* className, const std::string& text);

// Waits until the window shows a child of the class with this text (the window may be shown
// before it has all its controls); null when none came within timeoutMs.
HWND WaitForChild(HWND window, const char* className, const std::string& text,
                  DWORD timeoutMs = 20000);

// Clicks the visible button with this caption, as the user would; false when there is none.
bool ClickButton(HWND window, const std::string& caption);

// Waits until the window is gone or hidden.
bool WaitGone(HWND window, DWORD timeoutMs = 20000);

}  // namespace ui::testing
