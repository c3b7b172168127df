#include "platform/fake/FakeRegistry.h"

#include "base/Strings.h"

namespace platform::fake {

class FakeKey : public RegistryKey {
 public:
  FakeKey(FakeRegistry& owner, FakeRegistry::Key& key, bool writable)
      : owner_(owner), key_(key), writable_(writable) {}

  std::optional<RegValueType> ValueType(const std::string& name) const override {
    const auto it = key_.values.find(base::LowerCase(name));
    if (it == key_.values.end()) return std::nullopt;
    return it->second.type;
  }

  std::string ReadString(const std::string& name) const override {
    const auto it = key_.values.find(base::LowerCase(name));
    if (it == key_.values.end()) return std::string();
    if (it->second.type != RegValueType::String && it->second.type != RegValueType::ExpandString)
      throw ERegistryException(InvalidDataTypeText(name));
    return it->second.text;
  }

  void WriteString(const std::string& name, const std::string& value) override {
    Store(name, FakeRegistry::Value{RegValueType::String, value, 0});
  }

  int32_t ReadInteger(const std::string& name) const override {
    const auto it = key_.values.find(base::LowerCase(name));
    if (it == key_.values.end()) throw ERegistryException(GetDataFailedText(name));
    if (it->second.type != RegValueType::Integer)
      throw ERegistryException(InvalidDataTypeText(name));
    return it->second.number;
  }

  void WriteInteger(const std::string& name, int32_t value) override {
    Store(name, FakeRegistry::Value{RegValueType::Integer, std::string(), value});
  }

  bool DeleteValue(const std::string& name) override {
    if (!writable_) return false;
    key_.names.erase(base::LowerCase(name));
    return key_.values.erase(base::LowerCase(name)) > 0;
  }

 private:
  void Store(const std::string& name, FakeRegistry::Value value) {
    if (!writable_) throw ERegistryException(SetDataFailedText(name));
    const std::string id = base::LowerCase(name);
    key_.values[id] = std::move(value);
    key_.names[id] = name;
    ++owner_.writes;
  }

  FakeRegistry& owner_;
  FakeRegistry::Key& key_;
  bool writable_;
};

FakeRegistry::KeyId FakeRegistry::Id(RootKey root, const std::string& path) {
  std::string p = base::LowerCase(path);
  while (!p.empty() && p.front() == '\\') p.erase(p.begin());
  while (!p.empty() && p.back() == '\\') p.pop_back();
  return {root, p};
}

bool FakeRegistry::Denied(const KeyId& id) const {
  for (const auto& d : denied_) {
    if (d.first != id.first) continue;
    if (id.second == d.second || (id.second.size() > d.second.size() &&
                                  id.second.compare(0, d.second.size(), d.second) == 0 &&
                                  id.second[d.second.size()] == '\\'))
      return true;
  }
  return false;
}

std::unique_ptr<RegistryKey> FakeRegistry::OpenKeyReadOnly(RootKey root, const std::string& path) {
  const KeyId id = Id(root, path);
  if (Denied(id)) return nullptr;
  const auto it = keys_.find(id);
  if (it == keys_.end()) return nullptr;
  return std::make_unique<FakeKey>(*this, it->second, false);
}

std::unique_ptr<RegistryKey> FakeRegistry::OpenKey(RootKey root, const std::string& path,
                                                   bool canCreate) {
  const KeyId id = Id(root, path);
  if (Denied(id)) return nullptr;
  auto it = keys_.find(id);
  if (it == keys_.end()) {
    if (!canCreate) return nullptr;
    it = keys_.emplace(id, Key{}).first;
  }
  return std::make_unique<FakeKey>(*this, it->second, true);
}

bool FakeRegistry::DeleteKey(RootKey root, const std::string& path) {
  return keys_.erase(Id(root, path)) > 0;
}

void FakeRegistry::Deny(RootKey root, const std::string& path) {
  denied_.insert(Id(root, path));
}

void FakeRegistry::Put(RootKey root, const std::string& path, const std::string& name,
                       Value value) {
  Key& key = keys_[Id(root, path)];
  key.values[base::LowerCase(name)] = std::move(value);
  key.names[base::LowerCase(name)] = name;
}

const FakeRegistry::Value* FakeRegistry::Find(RootKey root, const std::string& path,
                                              const std::string& name) const {
  const auto it = keys_.find(Id(root, path));
  if (it == keys_.end()) return nullptr;
  const auto v = it->second.values.find(base::LowerCase(name));
  return v == it->second.values.end() ? nullptr : &v->second;
}

bool FakeRegistry::HasKey(RootKey root, const std::string& path) const {
  return keys_.count(Id(root, path)) > 0;
}

}  // namespace platform::fake
