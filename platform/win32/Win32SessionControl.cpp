#include "platform/win32/Win32SessionControl.h"

#include <windows.h>

#include "platform/win32/Handles.h"

namespace platform::win32 {
namespace {

void EnableShutdownPrivilege() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened))
    return;
  const OwnedHandle token(opened);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
    AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
}

}  // namespace

bool Win32SessionControl::EndSession(SessionEnd how, bool force) {
  EnableShutdownPrivilege();
  UINT flags = how == SessionEnd::Restart ? EWX_REBOOT : EWX_LOGOFF;
  if (force) flags |= EWX_FORCE;
  return ExitWindowsEx(flags, 0) != FALSE;
}

}  // namespace platform::win32
