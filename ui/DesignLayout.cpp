#include "ui/DesignLayout.h"

#include "ui/WindowDpi.h"

namespace ui {

void DesignLayout::Capture(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    controls_.emplace_back(child, Box{r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
}

void DesignLayout::Apply(const Dpi& dpi) const {
  for (const auto& [control, design] : controls_) {
    if (!IsWindow(control)) continue;
    Place(control, design, dpi);
    ApplyDialogFonts(GetParent(control), dpi);
  }
}

Box DesignLayout::DesignOf(HWND control) const {
  for (const auto& [c, design] : controls_)
    if (c == control) return design;
  return Box{};
}

}  // namespace ui
