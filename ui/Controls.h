#pragma once
// Child controls of our windows: one call to create each, the dialog font, and the few
// messages the windows send them.

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

// Creates a child control with the dialog font.
HWND CreateControl(const char* className, const std::string& text, DWORD style, int x, int y,
                   int width, int height, HWND parent, int id, DWORD exStyle = 0);

// The dialog face of ui/Fonts.h at its size, plain or bold; created once per process.
HFONT DialogFont(bool bold = false);

// Lines joined with CR LF, as a multi-line edit shows them.
std::string JoinLines(const std::vector<std::string>& lines);

inline void SetControlFont(HWND control, HFONT font) {
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// An information box with OK, the application title as caption.
void InformationDialog(const std::string& text);

}  // namespace ui
