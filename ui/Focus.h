#pragma once
// Keeps the focused control of a top-level window while another window (a message box) is
// active, and gives it back when the window is activated again, as dialogs do.

#include <windows.h>

namespace ui {

class FocusKeeper {
 public:
  // The control that gets the focus when the window is first activated.
  void SetInitial(HWND control) { saved_ = control; }

  // Handles WM_ACTIVATE of window; true when handled.
  bool HandleMessage(HWND window, UINT message, WPARAM wParam) {
    if (message != WM_ACTIVATE) return false;
    if (LOWORD(wParam) == WA_INACTIVE) {
      const HWND focus = GetFocus();
      if (focus != nullptr && IsChild(window, focus)) saved_ = focus;
    } else if (saved_ != nullptr && IsWindow(saved_) && IsWindowEnabled(saved_)) {
      SetFocus(saved_);
    }
    return true;
  }

 private:
  HWND saved_ = nullptr;
};

}  // namespace ui
