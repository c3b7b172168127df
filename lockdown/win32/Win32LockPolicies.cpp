#include "lockdown/win32/Win32LockPolicies.h"

#include "lockdown/win32/PolicyLog.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32EventLog.h"
#include "platform/win32/Win32Files.h"

namespace lockdown::win32 {
namespace {

std::string OwnFolder() {
  platform::win32::Win32Files files;
  return FolderOf(files.ExecutablePath());
}

}  // namespace

Win32LockPolicies::Win32LockPolicies(const std::string& program)
    : policies_(registry_, shortcuts_, RestoreCommand(OwnFolder()), PolicyLog(program)) {}

int RestoreOnly() {
  platform::win32::Win32Desktop desktop;
  // Started by hand while a lock-down runs, it must not undo that lock-down.
  if (LockdownRunning(desktop)) return 1;
  Win32LockPolicies policies("QM_PELTO_SD /restore");
  platform::win32::Win32EventLog events;
  return RestoreLeftBehind(policies.Policies(), events, "QM_PELTO_SD.exe /restore") ? 0 : 1;
}

}  // namespace lockdown::win32
