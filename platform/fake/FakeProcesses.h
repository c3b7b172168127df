#pragma once
// Process starts for tests: records each request; a program can be made to fail to start.

#include <set>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace platform::fake {

class FakeProcesses : public Processes {
 public:
  std::optional<StartedProcess> Create(const std::string& program, ShowState show) override {
    started.push_back(program);
    shows.push_back(show);
    if (missing.count(program) != 0) return std::nullopt;
    ++open;
    return StartedProcess{static_cast<std::uintptr_t>(started.size()), 0};
  }
  void WaitForInputIdle(const StartedProcess&) override { ++waited; }
  void CloseHandles(const StartedProcess&) override { --open; }

  std::set<std::string> missing;     // programs that cannot be started
  std::vector<std::string> started;  // every program asked for, in order
  std::vector<ShowState> shows;
  int waited = 0;
  int open = 0;  // started processes whose handles are still open
};

}  // namespace platform::fake
