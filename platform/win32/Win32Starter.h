#pragma once
// The starter and the instance lock over the shell and a named mutual-exclusion object.

#include <windows.h>

#include "platform/InstanceLock.h"
#include "platform/Starter.h"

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
  Win32InstanceLock() = default;
  ~Win32InstanceLock() override;
  Win32InstanceLock(const Win32InstanceLock&) = delete;
  Win32InstanceLock& operator=(const Win32InstanceLock&) = delete;
  bool Acquire(const std::string& name) override;

 private:
  HANDLE mutex_ = nullptr;
};

}  // namespace platform::win32
