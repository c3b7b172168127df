#pragma once
// The DPI a window is shown at, and the system's measures at a DPI. On Windows older than the
// per-monitor functions, every window has the system's DPI.

#include <windows.h>

#include "ui/Dpi.h"

namespace ui {

Dpi SystemDpi();
Dpi WindowDpi(HWND window);

// The outer size of a window whose client area is width by height, at the DPI.
SIZE OuterSizeForDpi(int width, int height, DWORD style, DWORD exStyle, bool menu, const Dpi& dpi);
// A system measure (SM_CXVSCROLL and the like) at the DPI.
int SystemMetricForDpi(int index, const Dpi& dpi);

// The dialog face of ui/Fonts.h at the DPI, plain or bold; kept for the life of the program.
HFONT DialogFontAt(const Dpi& dpi, bool bold = false);
// Every control inside the window that shows a dialog font takes it again at the DPI.
void ApplyDialogFonts(HWND window, const Dpi& dpi);

// A font of a face at a point size for the DPI, or at a character height in design pixels;
// the caller owns it.
HFONT CreateScaledFont(const char* face, int points, const Dpi& dpi, bool bold = false);
HFONT CreatePixelFont(const char* face, int designHeight, const Dpi& dpi, bool bold = false);

inline RECT ToRect(const Box& b) {
  return RECT{b.left, b.top, b.Right(), b.Bottom()};
}
// Places a child at a design rectangle scaled to the DPI.
void Place(HWND control, const Box& design, const Dpi& dpi);

}  // namespace ui
