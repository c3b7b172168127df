#pragma once
// The picture of the splash and about windows, drawn for this program: a clinic cross on a
// deep blue field under a light horizon.

#include <windows.h>

#include <optional>

#include "ui/Window.h"

namespace session::win32 {

void PaintPicture(HDC dc, const RECT& area);

// A child window that shows the picture, filling its client area; with a frame, an etched
// bevel is drawn over it there (in the window's own coordinates). Clicks go through it to the
// window below.
class Picture : public ui::Window {
 public:
  bool CreateChild(HWND parent, int x, int y, int width, int height,
                   std::optional<RECT> frame = std::nullopt);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::optional<RECT> frame_;
};

}  // namespace session::win32
