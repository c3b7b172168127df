#pragma once
// A process starter as the main window holds two of: a command opened through the shell in a
// default folder with a show state, optionally waited for, with an event just before the start
// and one for a start that failed (which is reported there, never raised).

#include <functional>
#include <optional>
#include <string>

#include "platform/Starter.h"

namespace session {

class TProcessStarter {
 public:
  explicit TProcessStarter(platform::Starter& starter) : starter_(starter) {}

  std::string Command;
  std::string DefaultDir;
  std::string Operation = "open";
  platform::ShowState StartOption = platform::ShowState::Normal;
  bool Wait = false;
  bool AutoStart = false;  // never used: the starters run only when asked
  platform::WindowId Owner = 0;

  std::function<void()> OnBeforeStart;
  std::function<void(int error)> OnError;

  // Starts the command; with Wait, returns once the started program has ended. False when the
  // start failed (after OnError).
  bool Execute();
  // Starts the command without waiting and keeps the started program to be waited on (Wait
  // is not looked at); nothing when the start failed (after OnError).
  std::optional<platform::StartedRef> ExecuteKept();
  int LastError() const { return lastError_; }

 private:
  platform::StartRequest Request() const;
  platform::Starter& starter_;
  int lastError_ = 0;
};

// The file-name part of a path: what follows the last backslash, slash or drive colon.
std::string ExtractFileName(const std::string& path);

}  // namespace session
