#include "platform/win32/Win32Starter.h"

#include <shellapi.h>

#include "platform/win32/Win32Processes.h"

namespace platform::win32 {

int Win32Starter::Start(const StartRequest& request) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // No error boxes of the shell's own: the caller reports the failure.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = reinterpret_cast<HWND>(request.owner);
  info.lpVerb = request.verb.c_str();
  info.lpFile = request.file.c_str();
  info.lpDirectory = request.folder.empty() ? nullptr : request.folder.c_str();
  info.nShow = ShowWindowCommand(request.show);
  if (!ShellExecuteExA(&info)) {
    const auto code = reinterpret_cast<INT_PTR>(info.hInstApp);
    if (code > 0 && code <= 32) return static_cast<int>(code);
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int>(error) : kStartFileNotFound;
  }
  if (info.hProcess != nullptr) {
    if (request.wait) WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hProcess);
  }
  return 0;
}

Win32InstanceLock::~Win32InstanceLock() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

bool Win32InstanceLock::Acquire(const std::string& name) {
  if (mutex_ != nullptr) return true;
  // Backslashes would name a kernel namespace; the lock is per workstation session.
  std::string object = name;
  for (char& c : object)
    if (c == '\\') c = '_';
  const HANDLE mutex = CreateMutexA(nullptr, FALSE, object.c_str());
  const DWORD error = GetLastError();
  if (mutex == nullptr) return error != ERROR_ACCESS_DENIED;
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return false;
  }
  mutex_ = mutex;
  return true;
}

}  // namespace platform::win32
