#pragma once
// While the interview runs, QM_PELTO waits on the lock-down program as well: a lock-down that
// dies or is killed takes its keyboard hook with it and leaves the patient in an unguarded
// Windows session. It is started once more; when that fails, or the second one ends as well,
// the Windows session ends at once with a forced restart.

#include <functional>
#include <optional>

#include "platform/SessionControl.h"
#include "platform/Starter.h"

namespace session {

enum class WatchOutcome {
  InterviewEnded,     // the interview ended with the lock-down on guard
  LockdownRestarted,  // the lock-down ended once and was started again
  SessionEnded,       // the lock-down could not be kept running: the forced restart was asked for
};

class TLockdownWatchdog {
 public:
  // restartLockdown starts the lock-down program again: the kept program, or nothing when it
  // could not be started.
  TLockdownWatchdog(platform::Starter& starter, platform::SessionControl& session,
                    std::function<std::optional<platform::StartedRef>()> restartLockdown)
      : starter_(starter), session_(session), restart_(std::move(restartLockdown)) {}

  // Waits until the interview has ended; lockdown is the running lock-down program, nothing
  // when its start failed. Both kept programs are released on the way out.
  WatchOutcome Watch(platform::StartedRef interview, std::optional<platform::StartedRef> lockdown);

 private:
  platform::Starter& starter_;
  platform::SessionControl& session_;
  std::function<std::optional<platform::StartedRef>()> restart_;
};

}  // namespace session
