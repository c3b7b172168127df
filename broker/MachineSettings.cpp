#include "broker/MachineSettings.h"

#include "broker/RegistryStrings.h"

namespace broker {

std::string PolicyKeyOf(const std::string& key) {
  static const std::string software = "Software\\";
  if (key.compare(0, software.size(), software) != 0) return kPoliciesPrefix + key;
  return kPoliciesPrefix + key.substr(software.size());
}

std::string ReadMachineSetting(platform::Registry& registry, const MachineSetting& setting) {
  return ReadMachineSetting(registry, setting.key, setting);
}

std::string ReadMachineSetting(platform::Registry& registry, const std::string& keyPath,
                               const MachineSetting& setting) {
  const platform::RootKey root = platform::RootKey::LocalMachine;
  if (const auto policy = registry.OpenKeyReadOnly(root, PolicyKeyOf(keyPath))) {
    // A number set as a double word reads as its decimal text; values of other types are
    // not a policy's and are passed over.
    const auto type = policy->ValueType(setting.name);
    if (type == platform::RegValueType::Integer)
      return std::to_string(policy->ReadInteger(setting.name));
    if (type == platform::RegValueType::String) {
      std::string value = policy->ReadString(setting.name);
      if (!value.empty()) return value;
    }
  }
  if (setting.fallback == nullptr) return RegReadStr(registry, root, keyPath, setting.name);
  return RegReadStrDefault(registry, root, keyPath, setting.name, setting.fallback);
}

}  // namespace broker
