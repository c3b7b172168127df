#pragma once
// Port: starting another program as a new process and waiting until it is ready for input.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class ShowState { Normal, NoActivate, Minimized, Hidden };

struct StartedProcess {
  std::uintptr_t process = 0;
  std::uintptr_t thread = 0;
};

class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the program without arguments, with the start-up feedback cursor; nothing when it
  // could not be started.
  virtual std::optional<StartedProcess> Create(const std::string& program, ShowState show) = 0;
  virtual void WaitForInputIdle(const StartedProcess& process) = 0;
  virtual void CloseHandles(const StartedProcess& process) = 0;
};

}  // namespace platform
