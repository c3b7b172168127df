#include "session/Watchdog.h"

namespace session {

WatchOutcome TLockdownWatchdog::Watch(platform::StartedRef interview,
                                      std::optional<platform::StartedRef> lockdown) {
  bool restarted = false;
  for (;;) {
    if (!lockdown) {
      if (!restarted) {
        restarted = true;
        lockdown = restart_();
      }
      if (!lockdown) {
        starter_.Release(interview);
        session_.EndSession(platform::SessionEnd::Restart, true);
        return WatchOutcome::SessionEnded;
      }
    }
    // Without a process to wait on, the interview cannot be waited for either way.
    if (interview == 0) break;
    if (starter_.WaitFirstEnded(interview, *lockdown) == 0) break;
    starter_.Release(*lockdown);
    lockdown.reset();
    if (restarted) {
      // The second lock-down ended too: no third try.
      starter_.Release(interview);
      session_.EndSession(platform::SessionEnd::Restart, true);
      return WatchOutcome::SessionEnded;
    }
  }
  starter_.Release(interview);
  starter_.Release(*lockdown);
  return restarted ? WatchOutcome::LockdownRestarted : WatchOutcome::InterviewEnded;
}

}  // namespace session
