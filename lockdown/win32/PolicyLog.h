#pragma once
// Where the lock-down policies say what they could not do: one line each in
// "QM_PELTO_lockdown.log" in the user's temporary folder (a standard user can always write
// there, and IT knows where to look), and to the debugger.

#include <string>

#include "lockdown/LockPolicies.h"

namespace lockdown::win32 {

inline constexpr const char* kPolicyLogFile = kLogFileName;

// Lines of the given program ("QM_PELTO_SD", "QM_PELTO").
LogLine PolicyLog(const std::string& program);

}  // namespace lockdown::win32
