#pragma once
// Process starts through CreateProcess.

#include "platform/Processes.h"

namespace platform::win32 {

// The system's show command for a show state (minimised without taking the focus).
int ShowWindowCommand(ShowState show);

class Win32Processes : public Processes {
 public:
  std::optional<StartedProcess> Create(const std::string& program, ShowState show) override;
  void WaitForInputIdle(const StartedProcess& process) override;
  void CloseHandles(const StartedProcess& process) override;
};

}  // namespace platform::win32
