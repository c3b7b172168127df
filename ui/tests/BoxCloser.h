#pragma once
// For window tests: waits on a thread of its own for a message box of this process with the
// given caption, notes what it says and presses one of its buttons.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace ui::testing {

struct SeenBox {
  bool found = false;
  std::string text;
  bool hasIcon = false;
  bool hasYesNo = false;
};

class BoxCloser {
 public:
  // Presses button (IDOK, IDYES, IDNO...) on the first box titled caption within timeoutMs.
  BoxCloser(std::string caption, int button, DWORD timeoutMs = 20000);
  ~BoxCloser();
  // Waits for the thread and returns what it saw.
  SeenBox Result();

 private:
  void Run();
  std::string caption_;
  int button_;
  DWORD timeoutMs_;
  SeenBox seen_;
  std::thread thread_;
  bool joined_ = false;
};

}  // namespace ui::testing
