#pragma once
// The picture of the splash and about windows, drawn for this program: a clinic cross on a
// deep blue field under a light horizon.

#include <windows.h>

namespace session::win32 {

void PaintPicture(HDC dc, const RECT& area);

// A child window that shows the picture, filling its client area; with a frame, an etched
// bevel is drawn over it there (in the window's own coordinates).
HWND CreatePicture(HWND parent, int x, int y, int width, int height, const RECT* frame = nullptr);

}  // namespace session::win32
