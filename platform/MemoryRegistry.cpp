#include "platform/MemoryRegistry.h"

#include "base/Strings.h"

namespace platform {

class MemoryKey : public RegistryKey {
 public:
  MemoryKey(MemoryRegistry& owner, std::shared_ptr<MemoryRegistry::Key> key, bool writable)
      : owner_(owner), held_(std::move(key)), key_(*held_), writable_(writable) {}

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
    Store(name, MemoryRegistry::Value{RegValueType::String, value, 0});
  }

  int32_t ReadInteger(const std::string& name) const override {
    const auto it = key_.values.find(base::LowerCase(name));
    if (it == key_.values.end()) throw ERegistryException(GetDataFailedText(name));
    if (it->second.type != RegValueType::Integer)
      throw ERegistryException(InvalidDataTypeText(name));
    return it->second.number;
  }

  void WriteInteger(const std::string& name, int32_t value) override {
    Store(name, MemoryRegistry::Value{RegValueType::Integer, std::string(), value});
  }

  bool DeleteValue(const std::string& name) override {
    if (!writable_) return false;
    key_.names.erase(base::LowerCase(name));
    return key_.values.erase(base::LowerCase(name)) > 0;
  }

 private:
  void Store(const std::string& name, MemoryRegistry::Value value) {
    if (!writable_) throw ERegistryException(SetDataFailedText(name));
    const std::string id = base::LowerCase(name);
    key_.values[id] = std::move(value);
    key_.names[id] = name;
    owner_.Written();
  }

  MemoryRegistry& owner_;
  std::shared_ptr<MemoryRegistry::Key> held_;
  MemoryRegistry::Key& key_;
  bool writable_;
};

MemoryRegistry::KeyId MemoryRegistry::Id(RootKey root, const std::string& path) {
  std::string p = base::LowerCase(path);
  while (!p.empty() && p.front() == '\\') p.erase(p.begin());
  while (!p.empty() && p.back() == '\\') p.pop_back();
  return {root, p};
}

std::unique_ptr<RegistryKey> MemoryRegistry::OpenKeyReadOnly(RootKey root,
                                                             const std::string& path) {
  const KeyId id = Id(root, path);
  if (!MayOpen(id)) return nullptr;
  const auto it = keys_.find(id);
  if (it == keys_.end()) return nullptr;
  return std::make_unique<MemoryKey>(*this, it->second, false);
}

std::unique_ptr<RegistryKey> MemoryRegistry::OpenKey(RootKey root, const std::string& path,
                                                     bool canCreate) {
  const KeyId id = Id(root, path);
  if (!MayOpen(id)) return nullptr;
  auto it = keys_.find(id);
  if (it == keys_.end()) {
    if (!canCreate) return nullptr;
    it = keys_.emplace(id, std::make_shared<Key>()).first;
  }
  return std::make_unique<MemoryKey>(*this, it->second, true);
}

bool MemoryRegistry::DeleteKey(RootKey root, const std::string& path) {
  return keys_.erase(Id(root, path)) > 0;
}

}  // namespace platform
