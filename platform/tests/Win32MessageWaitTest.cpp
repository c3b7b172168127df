// The window thread's waits handle its messages while they last, end on their object or their
// time, and leave a quit message for the message loop.
#include "platform/win32/Win32MessageWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/MessageWait.h"

namespace platform::win32 {
namespace {

// A window of the test's thread that notes whether each message came during a wait.
class NotingWindow {
 public:
  NotingWindow() {
    WNDCLASSA c{};
    c.lpfnWndProc = &Procedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "Win32MessageWaitTestNoting";
    RegisterClassA(&c);
    window = CreateWindowA(c.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           c.hInstance, nullptr);
    handled = handledInWait = 0;
  }
  ~NotingWindow() { DestroyWindow(window); }
  HWND window;
  static inline int handled = 0;
  static inline int handledInWait = 0;

 private:
  static LRESULT CALLBACK Procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_APP) return DefWindowProcA(w, m, wp, lp);
    ++handled;
    if (InMessageWait()) ++handledInWait;
    return 7;
  }
};

struct Event {
  Event() : handle(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~Event() { CloseHandle(handle); }
  HANDLE handle;
};

TEST(Win32MessageWait, AQuestionAskedDuringTheWaitIsAnsweredAndTheWaitEndsOnItsObject) {
  for (const WaitInput input : {WaitInput::Held, WaitInput::Handled}) {
    NotingWindow noting;
    Event done;
    std::atomic<bool> answered{false};
    // The other thread signals only once the window answered it.
    std::thread other([&] {
      PostMessageA(noting.window, WM_APP, 0, 0);
      DWORD_PTR result = 0;
      answered = SendMessageTimeoutA(noting.window, WM_APP, 0, 0, SMTO_NORMAL, 5000, &result) &&
                 result == 7;
      SetEvent(done.handle);
    });
    EXPECT_EQ(WaitHandlingMessages(&done.handle, 1, 10000, input), 0);
    other.join();
    // The question was answered inside the wait; a posted message not yet taken when the
    // object came is the message loop's, still in the queue.
    EXPECT_TRUE(answered);
    EXPECT_GE(NotingWindow::handledInWait, 1);
    EXPECT_FALSE(InMessageWait());
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    EXPECT_EQ(NotingWindow::handled, 2);
  }
}

TEST(Win32MessageWait, ItEndsWhenItsTimeIsUpAndLeavesTheQuitMessageForTheLoop) {
  NotingWindow noting;
  Event never;
  PostQuitMessage(3);
  PostMessageA(noting.window, WM_APP, 0, 0);
  EXPECT_EQ(WaitHandlingMessages(&never.handle, 1, 50, WaitInput::Held), kWaitTimedOut);
  EXPECT_EQ(WaitHandlingMessages(nullptr, 0, 30, WaitInput::Handled), kWaitTimedOut);
  MSG message{};
  bool quit = false;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
      EXPECT_EQ(message.wParam, 3u);
    }
  }
  EXPECT_TRUE(quit);
  EXPECT_EQ(NotingWindow::handled, 1);
}

}  // namespace
}  // namespace platform::win32
