#pragma once
// The lock-down policies over the real registry and accessibility settings, with the log file,
// for either program; and the lock-down program's restore-only start.

#include <string>

#include "lockdown/LockPolicies.h"
#include "platform/win32/Win32AccessibilityShortcuts.h"
#include "platform/win32/Win32Registry.h"

namespace lockdown::win32 {

class Win32LockPolicies {
 public:
  // program names the log's lines; the run-once entry runs the lock-down program that lies in
  // this program's folder.
  explicit Win32LockPolicies(const std::string& program);
  TLockPolicies& Policies() { return policies_; }

 private:
  platform::win32::Win32Registry registry_;
  platform::win32::Win32AccessibilityShortcuts shortcuts_;
  TLockPolicies policies_;
};

// QM_PELTO_SD.exe /restore, as the run-once entry starts it: puts back what a lock-down left
// and ends, touching nothing else. 0 when nothing is left to restore.
int RestoreOnly();

}  // namespace lockdown::win32
