#include "broker/RegistryStrings.h"

namespace broker {

std::string RegReadStr(platform::Registry& registry, platform::RootKey root,
                       const std::string& keyPath, const std::string& valueName) {
  std::string result;
  if (auto key = registry.OpenKeyReadOnly(root, keyPath)) result = key->ReadString(valueName);
  return result;
}

void RegWriteStr(platform::Registry& registry, platform::RootKey root, const std::string& keyPath,
                 const std::string& valueName, const std::string& value) {
  if (auto key = registry.OpenKey(root, keyPath, true)) key->WriteString(valueName, value);
}

std::string RegReadStrDefault(platform::Registry& registry, platform::RootKey root,
                              const std::string& keyPath, const std::string& valueName,
                              const std::string& defaultValue) {
  std::string result = RegReadStr(registry, root, keyPath, valueName);
  if (result.empty()) {
    RegWriteStr(registry, root, keyPath, valueName, defaultValue);
    result = defaultValue;
  }
  return result;
}

}  // namespace broker
