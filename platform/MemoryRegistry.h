#pragma once
// A registry kept in memory, for programs on systems without one (the Linux command-line
// client keeps the broker's settings here, with their defaults, for the one run). Key paths and
// value names ignore case, as the system's do; leading and trailing backslashes of a path are
// not part of it. Every key may be opened and created.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/Registry.h"

namespace platform {

class MemoryRegistry : public Registry {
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

 protected:
  using KeyId = std::pair<RootKey, std::string>;
  static KeyId Id(RootKey root, const std::string& path);
  // Whether the key may be opened at all; every key may here.
  virtual bool MayOpen(const KeyId&) const { return true; }
  // Called after each value written through an open key.
  virtual void Written() {}

  // Shared with the keys open on them, so that a key deleted while open stays readable
  // through them instead of leaving them pointing nowhere.
  std::map<KeyId, std::shared_ptr<Key>> keys_;

 private:
  friend class MemoryKey;
};

}  // namespace platform
