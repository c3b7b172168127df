#include "platform/win32/Win32Timer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/CallbackErrors.h"

namespace platform::win32 {
namespace {

// Pumps this thread's messages until done() or the time-out.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs = 10000) {
  const DWORD start = GetTickCount();
  MSG msg;
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

TEST(Win32Timer, FiresWhileMessagesAreDispatchedAndStopsWhenDisabled) {
  Win32TimerFactory factory;
  auto timer = factory.CreateTimer();
  int fired = 0;
  timer->OnTimer = [&] { ++fired; };
  timer->SetInterval(30);
  timer->SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return fired >= 3; }));
  timer->SetEnabled(false);
  const int stopped = fired;
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(fired, stopped);
}

TEST(Win32Timer, AnExceptionInTheCallbackGoesToTheHandler) {
  std::string reported;
  SetCallbackErrorHandler([&](const std::exception& e) { reported = e.what(); });
  Win32TimerFactory factory;
  auto timer = factory.CreateTimer();
  timer->OnTimer = [] { throw std::runtime_error("tick failed"); };
  timer->SetInterval(20);
  timer->SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return !reported.empty(); }));
  timer->SetEnabled(false);
  EXPECT_EQ(reported, "tick failed");
  SetCallbackErrorHandler(nullptr);
}

}  // namespace
}  // namespace platform::win32
