#pragma once
// Port: a name held by one running program at a time on the workstation, so that a second
// start of the same program can tell that the first is still running.

#include <string>

namespace platform {

class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // True when this process now holds the name (for the rest of its life); false when another
  // running process holds it already.
  virtual bool Acquire(const std::string& name) = 0;
};

}  // namespace platform
