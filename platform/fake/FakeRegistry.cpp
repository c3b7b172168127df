#include "platform/fake/FakeRegistry.h"

#include "base/Strings.h"

namespace platform::fake {

bool FakeRegistry::MayOpen(const KeyId& id) const {
  for (const auto& d : denied_) {
    if (d.first != id.first) continue;
    if (id.second == d.second || (id.second.size() > d.second.size() &&
                                  id.second.compare(0, d.second.size(), d.second) == 0 &&
                                  id.second[d.second.size()] == '\\'))
      return false;
  }
  return true;
}

void FakeRegistry::Deny(RootKey root, const std::string& path) {
  denied_.insert(Id(root, path));
}

void FakeRegistry::Put(RootKey root, const std::string& path, const std::string& name,
                       Value value) {
  std::shared_ptr<Key>& held = keys_[Id(root, path)];
  if (held == nullptr) held = std::make_shared<Key>();
  Key& key = *held;
  key.values[base::LowerCase(name)] = std::move(value);
  key.names[base::LowerCase(name)] = name;
}

const FakeRegistry::Value* FakeRegistry::Find(RootKey root, const std::string& path,
                                              const std::string& name) const {
  const auto it = keys_.find(Id(root, path));
  if (it == keys_.end()) return nullptr;
  const auto v = it->second->values.find(base::LowerCase(name));
  return v == it->second->values.end() ? nullptr : &v->second;
}

bool FakeRegistry::HasKey(RootKey root, const std::string& path) const {
  return keys_.count(Id(root, path)) > 0;
}

}  // namespace platform::fake
