#pragma once
// The task bars the lock-down has disabled. A shell that restarts, or a monitor plugged in
// during the interview, brings task bars the lock-down has not seen; the watch tells which.

#include <set>
#include <vector>

#include "platform/Desktop.h"

namespace lockdown {

inline constexpr const char* kTaskBarClass = "Shell_TrayWnd";
inline constexpr const char* kSecondaryTaskBarClass = "Shell_SecondaryTrayWnd";
inline constexpr const char* kTaskbarCreatedMessage = "TaskbarCreated";

class ShellWatch {
 public:
  struct NewTaskBars {
    // Main task bars: the shell has (re)started. There may be more than one for a moment, the
    // old one on its way out.
    std::vector<platform::WindowId> primary;
    std::vector<platform::WindowId> secondary;
  };
  // Notes a task bar as locked.
  void Locked(platform::WindowId taskBar) { locked_.insert(taskBar); }
  // The task bars among windows that have not been locked yet.
  NewTaskBars Unlocked(platform::Desktop& desktop, const std::vector<platform::WindowId>& windows);

 private:
  std::set<platform::WindowId> locked_;
};

}  // namespace lockdown
