#pragma once
// Fonts by name and point size, and the system's font dialog to choose one.

#include <windows.h>

#include <string>

namespace ui {

struct PointFont {
  std::string name;
  int points = 0;
};

// A new font the caller deletes; null when it cannot be made.
HFONT CreatePointFont(const PointFont& font);

// Shows the font dialog starting at font; true (and font changed) when the user chose one.
bool ChooseFontDialog(HWND owner, PointFont& font);

}  // namespace ui
