// kestro-call: one remote procedure call from the command line, through the broker.
#include <iostream>
#include <string>
#include <vector>

#include "kestro/call/CallOptions.h"
#include "kestro/call/RunCall.h"
#include "kestro/call/TerminalViews.h"

#ifdef _WIN32
#include "broker/win32/Win32BrokerUi.h"
#include "broker/win32/Win32SignOnViews.h"
#include "platform/win32/Win32Net.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Timer.h"
#include "ui/Application.h"
#else
#include "platform/MemoryRegistry.h"
#include "platform/posix/PosixNet.h"
#include "platform/posix/PosixProcesses.h"
#include "platform/posix/PosixTimer.h"
#endif

int main(int argc, char** argv) {
  using namespace kestro::call;
  std::string error;
  const auto options = ParseCallOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "kestro-call: " << error << "\n" << kUsage;
    return kExitUsage;
  }
#ifdef _WIN32
  platform::win32::Win32Net net;
  platform::win32::Win32Registry registry;
  platform::win32::Win32Processes processes;
  platform::win32::Win32TimerFactory timers;  // one call: the keep-alive never comes due
#else
  // Linux has no registry: the broker's settings live in memory with their defaults.
  platform::posix::PosixNet net;
  platform::MemoryRegistry registry;
  platform::posix::PosixProcesses processes;
  platform::posix::PosixTimerFactory timers;  // one call: the keep-alive never comes due
#endif
  TerminalUi terminalUi(std::cerr);
  TerminalSignOnViews terminalViews(std::cerr);
  broker::BrokerUi* ui = &terminalUi;
  broker::SignOnViews* views = &terminalViews;
#ifdef _WIN32
  broker::win32::Win32BrokerUi windowsUi;
  broker::win32::Win32SignOnViews windowsViews(registry);
  if (options->windows) {
    ui::Application::Instance().SetTitle("kestro-call");
    ui = &windowsUi;
    views = &windowsViews;
  }
#endif
  broker::BrokerProcess process(broker::BrokerPorts{net, registry, processes, timers, *ui, *views});
  return RunCall(*options, process, std::cout, std::cerr);
}
