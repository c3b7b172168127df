#include "session/SingleInstance.h"

#include "base/Strings.h"
#include "session/ProcessStarter.h"

namespace session {

std::string InstanceLockName(const std::string& executablePath) {
  // File names are compared without regard to case on the workstation.
  return base::UpperCase(ExtractFileName(executablePath));
}

bool AnotherInstanceRuns(platform::InstanceLock& lock, platform::Desktop& desktop,
                         const std::string& executablePath, const char* applicationTitle) {
  if (lock.Acquire(InstanceLockName(executablePath))) return false;
  const platform::WindowId running = desktop.FindTopLevel(nullptr, applicationTitle);
  if (running != 0) {
    if (desktop.IsMinimized(running))
      desktop.Restore(running);
    else
      desktop.SetForeground(running);
  }
  return true;
}

}  // namespace session
