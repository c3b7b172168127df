#pragma once
// For window tests: the window that has the focus on another thread, and a picture of a
// window as it is on the screen, written as a bitmap file.

#include <windows.h>

#include <string>

namespace ui::testing {

// The focused window of the thread that owns window.
HWND FocusOf(HWND window);

// Saves what the screen shows of the window into a .bmp file in the folder "screenshots"
// beside the test's bin folder; returns the file's path, empty when it failed.
std::string SaveScreenshot(HWND window, const std::string& name);

}  // namespace ui::testing
