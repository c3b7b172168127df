#pragma once
// The starter and the instance lock over the shell and a named mutual-exclusion object.

#include <windows.h>

#include "platform/InstanceLock.h"
#include "platform/Starter.h"
#include "platform/win32/Handles.h"

namespace platform::win32 {

class Win32Starter : public Starter {
 public:
  int Start(const StartRequest& request) override;
  int StartKept(const StartRequest& request, StartedRef& started) override;
  int WaitFirstEnded(StartedRef first, StartedRef second) override;
  void Release(StartedRef started) override;
};

class Win32InstanceLock : public InstanceLock {
 public:
  bool Acquire(const std::string& name) override;

 private:
  OwnedHandle mutex_;
};

}  // namespace platform::win32
