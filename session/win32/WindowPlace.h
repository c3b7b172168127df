#pragma once
// Where the small windows go: centred on the screen, with the client area the layout asks for.

#include <windows.h>

#include <string>

#include "ui/Dpi.h"
#include "ui/Window.h"

namespace session::win32 {

// The outer size of a window whose client area is width by height.
SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle);

// A top-level window of this client size of the design in the middle of the screen, at the DPI.
ui::Window::Params Centred(const char* className, std::string caption, int clientWidth,
                           int clientHeight, DWORD style, DWORD exStyle, const ui::Dpi& dpi);

}  // namespace session::win32
