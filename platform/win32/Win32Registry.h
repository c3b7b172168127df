#pragma once
// The registry port over the system registry: the program's own registry view, but for the
// machine's Policies branch, which is read in the system's view where Group Policy writes it.

#include "platform/Registry.h"

namespace platform::win32 {

class Win32Registry : public Registry {
 public:
  std::unique_ptr<RegistryKey> OpenKeyReadOnly(RootKey root, const std::string& path) override;
  std::unique_ptr<RegistryKey> OpenKey(RootKey root, const std::string& path,
                                       bool canCreate) override;
  bool DeleteKey(RootKey root, const std::string& path) override;
};

}  // namespace platform::win32
