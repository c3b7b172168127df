#pragma once
// One interface per workstation: a second start finds the running instance by the
// application's title, brings it back (restored when minimised, else to the front) and ends
// without showing anything or contacting the server.

#include <string>

#include "platform/Desktop.h"
#include "platform/InstanceLock.h"

namespace session {

// The lock's name: the executable's file name, so that copies in other folders share it.
std::string InstanceLockName(const std::string& executablePath);

// True when another instance runs: it has been brought forward and this start must end.
bool AnotherInstanceRuns(platform::InstanceLock& lock, platform::Desktop& desktop,
                         const std::string& executablePath, const char* applicationTitle);

}  // namespace session
