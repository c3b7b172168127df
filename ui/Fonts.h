#pragma once
// The font faces our windows use: each is on every Windows, so a window lays out there as it was
// drawn. Under Wine the prefix maps them to fonts of the same metrics (tests/e2e/wine-prefix.reg).
// New forms take their fonts from here, through DialogFont (ui/Controls.h) where it fits.

namespace ui::fonts {

// Forms, controls, lists and combo boxes.
inline constexpr const char* kDialogFace = "MS Sans Serif";
inline constexpr int kDialogPoints = 8;

// Large notices drawn on a window of their own (the lock-down window's).
inline constexpr const char* kNoticeFace = "Arial";

}  // namespace ui::fonts
