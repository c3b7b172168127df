#pragma once
// A panel: a child window with a raised or lowered bevel and an inner border that holds other
// controls. What its controls report (commands, colour requests) goes on to its parent, so the
// form handles them as if the controls were its own.

#include <windows.h>

#include <functional>

#include "ui/Window.h"

namespace ui {

class Panel : public Window {
 public:
  enum class Bevel { None, Raised, Lowered };

  bool CreateChild(HWND parent, int x, int y, int width, int height, Bevel bevel,
                   int borderWidth = 0);
  void SetBounds(int x, int y, int width, int height);
  void SetBorderWidth(int width) { border_ = width; }
  // The client area inside the bevel and the border, where the panel's content goes.
  RECT Inner() const;
  // Called whenever the panel changes size, with its new client width and height.
  std::function<void(int width, int height)> OnResize;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Bevel bevel_ = Bevel::None;
  int border_ = 0;
};

}  // namespace ui
