#include "platform/fake/FakeTimer.h"

#include <gtest/gtest.h>

namespace platform::fake {
namespace {

TEST(FakeTimer, FiresEveryIntervalWhileEnabledAndRestartsOnChange) {
  FakeTimerFactory timers;
  auto timer = timers.CreateTimer();
  int fired = 0;
  timer->OnTimer = [&] { ++fired; };
  timer->SetInterval(200);
  timers.Advance(1000);
  EXPECT_EQ(fired, 0);  // not enabled
  timer->SetEnabled(true);
  timers.Advance(1000);
  EXPECT_EQ(fired, 5);
  timers.Advance(150);
  timer->SetInterval(200);  // starts the interval again
  timers.Advance(150);
  EXPECT_EQ(fired, 5);
  timers.Advance(50);
  EXPECT_EQ(fired, 6);
  timer->SetInterval(0);
  timers.Advance(1000);
  EXPECT_EQ(fired, 6);
}

TEST(FakeTimer, ATimerDestroyedInItsOwnCallbackStopsCleanly) {
  FakeTimerFactory timers;
  auto timer = timers.CreateTimer();
  timer->SetInterval(10);
  timer->SetEnabled(true);
  timer->OnTimer = [&] { timer.reset(); };
  timers.Advance(100);
  EXPECT_EQ(timer, nullptr);
  EXPECT_TRUE(timers.timers.empty());
}

}  // namespace
}  // namespace platform::fake
