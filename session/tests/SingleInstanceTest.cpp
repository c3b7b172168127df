// A second start brings the running instance forward and ends.
#include "session/SingleInstance.h"

#include <gtest/gtest.h>

#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeStarter.h"

namespace session {
namespace {

TEST(SingleInstance, TheFirstStartHoldsTheLockNamedAfterTheExecutable) {
  platform::fake::FakeInstanceLock lock;
  platform::fake::FakeDesktop desktop;
  desktop.Add("TApplication", "PELTO");
  EXPECT_FALSE(AnotherInstanceRuns(lock, desktop, "C:\\Kestro\\qm_pelto.exe", "PELTO"));
  EXPECT_EQ(lock.names, std::vector<std::string>{"QM_PELTO.EXE"});
  EXPECT_EQ(desktop.foregroundChanges, 0);
}

TEST(SingleInstance, ASecondStartRestoresOrRaisesTheRunningOne) {
  for (const bool minimized : {true, false}) {
    platform::fake::FakeInstanceLock lock;
    lock.heldElsewhere = true;
    platform::fake::FakeDesktop desktop;
    const auto running = desktop.Add("TApplication", "PELTO");
    desktop.Add("Other", "Other");
    desktop.Find(running)->minimized = minimized;
    EXPECT_TRUE(AnotherInstanceRuns(lock, desktop, "C:\\Kestro\\QM_PELTO.exe", "PELTO"));
    EXPECT_EQ(desktop.restores, minimized ? 1 : 0);
    EXPECT_EQ(desktop.Foreground(), minimized ? 0 : running);
    EXPECT_TRUE(desktop.messages.empty());
  }
  platform::fake::FakeInstanceLock lock;
  lock.heldElsewhere = true;
  platform::fake::FakeDesktop empty;
  EXPECT_TRUE(AnotherInstanceRuns(lock, empty, "QM_PELTO.exe", "PELTO"));
}

}  // namespace
}  // namespace session
