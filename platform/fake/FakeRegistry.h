#pragma once
// In-memory registry for tests. Key paths and value names ignore case, as the system's do.
// A path may be denied, so that opening or creating it fails as it would without rights.

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/Registry.h"

namespace platform::fake {

class FakeRegistry : public Registry {
 public:
  struct Value {
    RegValueType type = RegValueType::String;
    std::string text;
    int32_t number = 0;
  };
  struct Key {
    std::map<std::string, Value> values;       // by lower-cased name
    std::map<std::string, std::string> names;  // lower-cased name -> name as written
  };

  std::unique_ptr<RegistryKey> OpenKeyReadOnly(RootKey root, const std::string& path) override;
  std::unique_ptr<RegistryKey> OpenKey(RootKey root, const std::string& path,
                                       bool canCreate) override;
  bool DeleteKey(RootKey root, const std::string& path) override;

  // Test set-up and inspection.
  void Deny(RootKey root, const std::string& path);
  void Put(RootKey root, const std::string& path, const std::string& name, Value value);
  const Value* Find(RootKey root, const std::string& path, const std::string& name) const;
  bool HasKey(RootKey root, const std::string& path) const;
  int writes = 0;  // values written since creation

 private:
  using KeyId = std::pair<RootKey, std::string>;
  static KeyId Id(RootKey root, const std::string& path);
  bool Denied(const KeyId& id) const;
  std::map<KeyId, Key> keys_;
  std::set<KeyId> denied_;
  friend class FakeKey;
};

}  // namespace platform::fake
