#pragma once
// The places of a form's controls as the design has them. A form makes its controls where the
// design puts them at 96 DPI, takes those places here once, and from then on lays them out at
// the DPI of its display: the design is written once, in the calls that make the controls.

#include <windows.h>

#include <utility>
#include <vector>

#include "ui/Dpi.h"

namespace ui {

class DesignLayout {
 public:
  // Takes the place of every child of the window (not their own children) as the design's.
  void Capture(HWND window);
  // Puts each control at its design place scaled to the DPI and gives it the dialog font of
  // that DPI.
  void Apply(const Dpi& dpi) const;
  // The design place of a control taken, or an empty box.
  Box DesignOf(HWND control) const;

 private:
  std::vector<std::pair<HWND, Box>> controls_;
};

}  // namespace ui
