#pragma once
// The about window: the picture, the program's version, date and checksum with the
// organisation's notices, and OK.

#include <windows.h>

#include <string>

#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/win32/Handles.h"
#include "session/win32/Picture.h"
#include "ui/Buttons.h"
#include "ui/Panel.h"
#include "ui/Window.h"

namespace session::win32 {

inline constexpr const char* kAboutCaption = "About PEL-TO Kestro Interface";
inline constexpr int kVersionLabelId = 901;

class TAboutBox : public ui::Form {
 public:
  TAboutBox(platform::Files& files, const platform::Locale& locale);
  HWND lblVersion() const { return lblVersion_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Picture picture_;
  ui::Panel panel_;
  HWND lblVersion_ = nullptr;
  HWND ok_ = nullptr;
  platform::win32::OwnedFont font_;
  ui::DefaultButton default_;
};

// Shows the about window modally and frees it when it closes (the "&About..." menu item).
void ShowAbout(platform::Files& files, const platform::Locale& locale);

}  // namespace session::win32
