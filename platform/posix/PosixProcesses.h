#pragma once
// On Linux there is no client agent to start: every start reports that nothing was started.

#include "platform/Processes.h"

namespace platform::posix {

class PosixProcesses : public Processes {
 public:
  std::optional<StartedProcess> Create(const std::string&, ShowState) override {
    return std::nullopt;
  }
  void WaitForInputIdle(const StartedProcess&) override {}
  void CloseHandles(const StartedProcess&) override {}
};

}  // namespace platform::posix
