#pragma once
// Port: opening a file through the shell, the way a double click in its folder would, and
// optionally waiting until the program it started has ended.

#include <string>

#include "platform/Desktop.h"
#include "platform/Processes.h"

namespace platform {

// The shell's own start errors (its numbers, so a message can name them).
inline constexpr int kStartFileNotFound = 2;
inline constexpr int kStartPathNotFound = 3;
inline constexpr int kStartAccessDenied = 5;
inline constexpr int kStartOutOfMemory = 8;

// A started program kept so that it can be waited on; 0 when the shell started no process of
// its own for it (a document handed to a program that was running already).
using StartedRef = std::uintptr_t;

struct StartRequest {
  std::string file;    // what to open
  std::string folder;  // the started program's current folder
  std::string verb = "open";
  ShowState show = ShowState::Normal;
  bool wait = false;  // return only once the started process has ended
  WindowId owner = 0;
};

class Starter {
 public:
  virtual ~Starter() = default;
  // 0 when the start succeeded (and, with wait, the process has ended); otherwise the shell's
  // error number. Never raises. While it waits the window thread goes on handling its messages.
  virtual int Start(const StartRequest& request) = 0;

  // Starts as Start does, but never waits (request.wait is not looked at), and keeps the
  // started process in started until Release. 0 or the shell's error number, as Start.
  virtual int StartKept(const StartRequest& request, StartedRef& started) = 0;
  // Waits, handling the thread's window messages, until one of the two programs has ended: 0 when
  // the first has, 1 when the second has. A 0 ref never ends; with both 0 it returns 0 at once.
  virtual int WaitFirstEnded(StartedRef first, StartedRef second) = 0;
  virtual void Release(StartedRef started) = 0;
};

}  // namespace platform
