#pragma once
// Push buttons and the default-button role of our own (non-dialog) windows: the default
// button has the heavy border and is pressed by Return; Escape presses the button with the
// id IDCANCEL.

#include <windows.h>

#include <string>

namespace ui {

HWND CreateButton(HWND parent, const std::string& caption, int id, int x, int y, int width,
                  int height, bool isDefault = false);

// Shows a small picture at the left end of a push button, beside its caption. The picture does
// not take clicks: they reach the button.
void SetButtonGlyph(HWND button, HBITMAP glyph);

class DefaultButton {
 public:
  // Makes button (null for none) the window's default button.
  void Set(HWND button);
  HWND Get() const { return button_; }
  // Answers the dialog manager's question for the default button; true when handled.
  bool HandleMessage(UINT message, LRESULT& result) const;

 private:
  HWND button_ = nullptr;
};

}  // namespace ui
