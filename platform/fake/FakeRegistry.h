#pragma once
// The in-memory registry with what tests need beside it: a path may be denied, so that opening
// or creating it fails as it would without rights, values are put and inspected directly, and
// writes are counted.

#include <set>
#include <string>

#include "platform/MemoryRegistry.h"

namespace platform::fake {

class FakeRegistry : public MemoryRegistry {
 public:
  void Deny(RootKey root, const std::string& path);
  void Put(RootKey root, const std::string& path, const std::string& name, Value value);
  const Value* Find(RootKey root, const std::string& path, const std::string& name) const;
  bool HasKey(RootKey root, const std::string& path) const;
  int writes = 0;  // values written since creation

 protected:
  bool MayOpen(const KeyId& id) const override;
  void Written() override { ++writes; }

 private:
  std::set<KeyId> denied_;
};

}  // namespace platform::fake
