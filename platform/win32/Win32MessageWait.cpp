#include "platform/win32/Win32MessageWait.h"

#include <chrono>

#include "platform/MessageWait.h"
#include "platform/TimeLimit.h"

namespace platform::win32 {
namespace {

using Clock = std::chrono::steady_clock;

// A run of waits that find their objects ready at once handles messages this often.
constexpr auto kReadyRunPump = std::chrono::milliseconds(20);

thread_local Clock::time_point lastPump{};

// Handles what is queued; false once the quit message came (its code in quitCode).
bool Pump(WaitInput input, WPARAM& quitCode) {
  const MessageWaitScope waiting;
  const UINT filter = input == WaitInput::Handled
                          ? PM_REMOVE
                          : PM_REMOVE | PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE | PM_QS_PAINT;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, filter)) {
    if (message.message == WM_QUIT) {
      quitCode = message.wParam;
      lastPump = Clock::now();
      return false;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  lastPump = Clock::now();
  return true;
}

}  // namespace

int WaitHandlingMessages(const HANDLE* handles, DWORD count, int timeoutMs, WaitInput input) {
  const Clock::time_point start = Clock::now();
  const DWORD wake = input == WaitInput::Handled ? QS_ALLINPUT : QS_ALLINPUT & ~QS_INPUT;
  bool quit = false;
  WPARAM quitCode = 0;
  int result = kWaitFailed;
  for (;;) {
    if (count > 0) {
      const DWORD now = WaitForMultipleObjects(count, handles, FALSE, 0);
      if (now < WAIT_OBJECT_0 + count) {
        result = static_cast<int>(now - WAIT_OBJECT_0);
        break;
      }
      if (now == WAIT_FAILED) break;
    }
    if (!quit) quit = !Pump(input, quitCode);
    const int left = Remaining(timeoutMs, start);
    if (left == 0) {
      result = kWaitTimedOut;
      break;
    }
    const DWORD limit = left < 0 ? INFINITE : static_cast<DWORD>(left);
    // After the quit message nothing more is handled: the loop that gets it must see it.
    const DWORD r = quit ? (count > 0 ? WaitForMultipleObjects(count, handles, FALSE, limit)
                                      : (Sleep(limit), WAIT_TIMEOUT))
                         : MsgWaitForMultipleObjects(count, handles, FALSE, limit, wake);
    if (r < WAIT_OBJECT_0 + count) {
      result = static_cast<int>(r - WAIT_OBJECT_0);
      break;
    }
    if (r == WAIT_OBJECT_0 + count && !quit) continue;  // messages came
    if (r == WAIT_TIMEOUT) {
      result = kWaitTimedOut;
      break;
    }
    break;
  }
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return result;
}

void HandleMessagesNow(WaitInput input) {
  if (Clock::now() - lastPump < kReadyRunPump) return;
  WPARAM quitCode = 0;
  if (!Pump(input, quitCode)) PostQuitMessage(static_cast<int>(quitCode));
}

}  // namespace platform::win32
