#pragma once
// The program-wide application object: title, message loop and the standard error box for an
// exception that escapes an event handler. Handlers run inside platform::GuardCallback, which
// hands what escapes them to that box once the application exists.

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

namespace ui {

class Application {
 public:
  static Application& Instance();

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  HINSTANCE Module() const { return instance_; }

  // The window whose closing ends the program and that Minimize minimises.
  HWND MainWindow() const { return main_; }
  void SetMainWindow(HWND window) { main_ = window; }

  // Runs the message loop until Terminate or the quit message.
  void Run();
  // Dispatches every waiting message and returns.
  void ProcessMessages();
  void Minimize();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The standard error box: the exception's message, the title as caption, a stop symbol.
  void ShowException(const std::exception& error);
  void ShowException(const char* what);

  // Dispatches one message through the keyboard navigation of the active window.
  void Dispatch(MSG& message);

 private:
  Application();
  std::string title_;
  HINSTANCE instance_;
  HWND main_ = nullptr;
  bool terminated_ = false;
};

}  // namespace ui
