#pragma once
// Where the small windows go: centred on the screen, with the client area the layout asks for.

#include <windows.h>

#include <string>

#include "ui/Window.h"

namespace session::win32 {

// The outer size of a window whose client area is width by height.
SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle);

// A top-level window of this client size in the middle of the screen.
ui::Window::Params Centred(const char* className, std::string caption, int clientWidth,
                           int clientHeight, DWORD style, DWORD exStyle);

}  // namespace session::win32
