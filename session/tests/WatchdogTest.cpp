#include "session/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/fake/FakeSessionControl.h"
#include "platform/fake/FakeStarter.h"

namespace session {
namespace {

using platform::StartedRef;
using platform::fake::FakeSessionControl;
using platform::fake::FakeStarter;
using Request = FakeSessionControl::Request;

constexpr const char* kLockdown = "QM_PELTO_SD.exe";

class Watchdog : public ::testing::Test {
 protected:
  StartedRef Kept(const char* file, bool wait) {
    platform::StartRequest r;
    r.file = file;
    r.wait = wait;
    StartedRef ref = 0;
    EXPECT_EQ(starter.StartKept(r, ref), 0);
    return ref;
  }
  WatchOutcome Watch(std::optional<StartedRef> lockdown) {
    TLockdownWatchdog watchdog(starter, session, [this]() -> std::optional<StartedRef> {
      ++restarts;
      platform::StartRequest r;
      r.file = kLockdown;
      StartedRef ref = 0;
      if (starter.StartKept(r, ref) != 0) return std::nullopt;
      return ref;
    });
    return watchdog.Watch(interview, lockdown);
  }
  std::vector<StartedRef> Released() {
    std::vector<StartedRef> r = starter.released;
    std::sort(r.begin(), r.end());
    return r;
  }

  FakeStarter starter;
  FakeSessionControl session;
  StartedRef interview = Kept("PELTO4.EXE", true);
  int restarts = 0;
};

TEST_F(Watchdog, TheInterviewEndingFirstIsTheOrdinaryEnd) {
  const StartedRef lockdown = Kept(kLockdown, false);
  EXPECT_EQ(Watch(lockdown), WatchOutcome::InterviewEnded);
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(starter.waits, (std::vector<std::pair<StartedRef, StartedRef>>{{interview, lockdown}}));
  EXPECT_EQ(Released(), (std::vector<StartedRef>{interview, lockdown}));
  EXPECT_TRUE(session.requests.empty()) << "the hand-off's own end follows";
}

TEST_F(Watchdog, ALockdownThatEndsDuringTheInterviewIsStartedOnceMoreAndWatched) {
  const StartedRef lockdown = Kept(kLockdown, false);
  starter.endsFirst = {1, 0};  // killed, then the interview ends
  EXPECT_EQ(Watch(lockdown), WatchOutcome::LockdownRestarted);
  EXPECT_EQ(restarts, 1);
  const StartedRef again = 3;
  EXPECT_EQ(starter.Kept(again).file, kLockdown);
  EXPECT_EQ(starter.waits, (std::vector<std::pair<StartedRef, StartedRef>>{{interview, lockdown},
                                                                           {interview, again}}));
  EXPECT_EQ(Released(), (std::vector<StartedRef>{interview, lockdown, again}));
  EXPECT_TRUE(session.requests.empty());
}

TEST_F(Watchdog, TheSessionEndsWithAForcedRestartWhenTheLockdownCannotBeKeptRunning) {
  struct Case {
    const char* what;
    bool firstStartFailed;
    bool restartFails;
    std::deque<int> endsFirst;
    std::size_t waits;
  };
  const Case cases[] = {
      {"the restart fails", false, true, {1}, 1},
      {"the restarted lock-down ends as well", false, false, {1, 1}, 2},
      {"the first start failed and so does the second", true, true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    starter = FakeStarter();
    session = FakeSessionControl();
    restarts = 0;
    interview = Kept("PELTO4.EXE", true);
    std::optional<StartedRef> lockdown;
    if (!c.firstStartFailed) lockdown = Kept(kLockdown, false);
    if (c.restartFails) starter.errors[kLockdown] = platform::kStartFileNotFound;
    starter.endsFirst = c.endsFirst;
    EXPECT_EQ(Watch(lockdown), WatchOutcome::SessionEnded);
    EXPECT_EQ(restarts, 1) << "started once more, never twice";
    EXPECT_EQ(starter.waits.size(), c.waits);
    EXPECT_EQ(session.requests, (std::vector<Request>{{platform::SessionEnd::Restart, true}}));
    EXPECT_EQ(std::count(starter.released.begin(), starter.released.end(), interview), 1);
  }
}

TEST_F(Watchdog, AFailedFirstStartIsTriedOnceMoreBeforeTheWait) {
  EXPECT_EQ(Watch(std::nullopt), WatchOutcome::LockdownRestarted);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(starter.waits.size(), 1u);
  EXPECT_TRUE(session.requests.empty());
}

}  // namespace
}  // namespace session
