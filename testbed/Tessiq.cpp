// Tessiq.Exe, a stand-in for the client agent the broker starts when it opens a connection: it
// starts, lets the broker's wait for input idle end, and exits.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The wait for input idle ends once this thread waits for messages with none pending; a
  // short timer then ends the program.
  const UINT_PTR timer = SetTimer(nullptr, 0, 200, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    DispatchMessageA(&message);
  }
  KillTimer(nullptr, timer);
  return 0;
}
