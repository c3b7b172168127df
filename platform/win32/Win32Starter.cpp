#include "platform/win32/Win32Starter.h"

#include <shellapi.h>

#include "platform/win32/LateBound.h"
#include "platform/win32/Win32MessageWait.h"
#include "platform/win32/Win32Processes.h"

namespace platform::win32 {
namespace {

// Opens the request's file through the shell; 0 or the shell's error, with the process (or
// null) in process.
int Open(const StartRequest& request, HANDLE& process) {
  process = nullptr;
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // No error boxes of the shell's own: the caller reports the failure.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = reinterpret_cast<HWND>(request.owner);
  info.lpVerb = request.verb.c_str();
  info.lpFile = request.file.c_str();
  info.lpDirectory = request.folder.empty() ? nullptr : request.folder.c_str();
  info.nShow = ShowWindowCommand(request.show);
  // The shell's library, and the many it needs, load with the first start of a program.
  static LateBound<decltype(&ShellExecuteExA)> shellExecute("shell32.dll", "ShellExecuteExA");
  if (!shellExecute || !shellExecute.get()(&info)) {
    const auto code = reinterpret_cast<INT_PTR>(info.hInstApp);
    if (code > 0 && code <= 32) return static_cast<int>(code);
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int>(error) : kStartFileNotFound;
  }
  process = info.hProcess;
  return 0;
}

}  // namespace

int Win32Starter::Start(const StartRequest& request) {
  HANDLE opened = nullptr;
  const int error = Open(request, opened);
  const OwnedHandle process(opened);
  if (process && request.wait) {
    const HANDLE waited = process.Get();
    WaitHandlingMessages(&waited, 1, -1, WaitInput::Handled);
  }
  return error;
}

int Win32Starter::StartKept(const StartRequest& request, StartedRef& started) {
  HANDLE process = nullptr;
  const int error = Open(request, process);
  started = reinterpret_cast<StartedRef>(process);
  return error;
}

int Win32Starter::WaitFirstEnded(StartedRef first, StartedRef second) {
  HANDLE handles[2];
  int index[2];
  DWORD count = 0;
  if (first != 0) {
    handles[count] = reinterpret_cast<HANDLE>(first);
    index[count++] = 0;
  }
  if (second != 0) {
    handles[count] = reinterpret_cast<HANDLE>(second);
    index[count++] = 1;
  }
  if (count == 0) return 0;
  // The interview lasts long: the windows keep answering, and take what input reaches them
  // (the main window takes none while it waits).
  const int result = WaitHandlingMessages(handles, count, -1, WaitInput::Handled);
  if (result >= 0 && result < static_cast<int>(count)) return index[result];
  // A handle that cannot be waited on: count the interview as over rather than wait forever.
  return 0;
}

void Win32Starter::Release(StartedRef started) {
  // The process handed out by StartKept comes back here, and is closed as this goes.
  const OwnedHandle process(reinterpret_cast<HANDLE>(started));
}

bool Win32InstanceLock::Acquire(const std::string& name) {
  if (mutex_) return true;
  // Backslashes would name a kernel namespace; the lock is per workstation session.
  std::string object = name;
  for (char& c : object)
    if (c == '\\') c = '_';
  OwnedHandle mutex(CreateMutexA(nullptr, FALSE, object.c_str()));
  const DWORD error = GetLastError();
  if (!mutex) return error != ERROR_ACCESS_DENIED;
  // Another instance holds it; ours is closed again.
  if (error == ERROR_ALREADY_EXISTS) return false;
  mutex_ = std::move(mutex);
  return true;
}

}  // namespace platform::win32
