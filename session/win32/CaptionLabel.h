#pragma once
// The caption strip across the top of the main window: one line of large type drawn sunken
// into the face, a light copy below and right of a dark copy, the text on top.

#include <string>

#include "platform/win32/Handles.h"
#include "ui/Window.h"

namespace session::win32 {

class CaptionLabel : public ui::Window {
 public:
  // The window goes before the font it is drawn with.
  ~CaptionLabel() override { Destroy(); }
  // A child of parent, aligned to its top, height pixels high; type of fontHeight pixels.
  bool CreateChild(HWND parent, const std::string& caption, int height, const char* face,
                   int fontHeight);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc);
  platform::win32::OwnedFont font_;
};

}  // namespace session::win32
