#include "platform/win32/Win32Processes.h"

#include <windows.h>

#include <vector>

#include "platform/win32/Win32MessageWait.h"

namespace platform::win32 {

int ShowWindowCommand(ShowState show) {
  switch (show) {
    case ShowState::NoActivate:
      return SW_SHOWNOACTIVATE;
    case ShowState::Minimized:
      return SW_SHOWMINNOACTIVE;
    case ShowState::Hidden:
      return SW_HIDE;
    case ShowState::Normal:
      break;
  }
  return SW_SHOWNORMAL;
}

std::optional<StartedProcess> Win32Processes::Create(const std::string& program, ShowState show) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
  startup.wShowWindow = static_cast<WORD>(ShowWindowCommand(show));
  PROCESS_INFORMATION info{};
  std::vector<char> commandLine(program.begin(), program.end());
  commandLine.push_back('\0');
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info))
    return std::nullopt;
  return StartedProcess{reinterpret_cast<std::uintptr_t>(info.hProcess),
                        reinterpret_cast<std::uintptr_t>(info.hThread)};
}

void Win32Processes::WaitForInputIdle(const StartedProcess& process) {
  // Asked again and again, briefly, with the thread's messages handled in between; a program
  // that ends, or has no messages to wait for, ends the wait.
  const HANDLE handle = reinterpret_cast<HANDLE>(process.process);
  constexpr int kAskEveryMs = 20;
  while (::WaitForInputIdle(handle, 0) == WAIT_TIMEOUT) {
    if (WaitHandlingMessages(&handle, 1, kAskEveryMs, WaitInput::Held) != kWaitTimedOut) return;
  }
}

void Win32Processes::CloseHandles(const StartedProcess& process) {
  if (process.thread != 0) CloseHandle(reinterpret_cast<HANDLE>(process.thread));
  if (process.process != 0) CloseHandle(reinterpret_cast<HANDLE>(process.process));
}

}  // namespace platform::win32
