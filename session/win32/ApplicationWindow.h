#pragma once
// The application's own hidden top-level window, titled with the application title: a later
// start of the program finds the running instance by it. Asked to come forward (activated or
// told to restore), it brings the main window back and to the front.

#include <string>

#include "ui/Window.h"

namespace session::win32 {

inline constexpr const char* kApplicationClass = "TApplication";

class ApplicationWindow : public ui::Window {
 public:
  bool CreateHidden(const std::string& title);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void BringMainForward();
};

}  // namespace session::win32
