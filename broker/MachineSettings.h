#pragma once
// Every value the programs read under HKEY_LOCAL_MACHINE, with what it holds. The values are
// text, as the programs write them themselves. A value that Group Policy sets under the
// Policies branch (Software\Policies\Kestro\...) is read first and wins; otherwise the value
// under Software\Kestro\... is read, and a missing one is written there with its default.
// The administrative template in package/admx names each entry of kMachineSettings.

#include <cstdint>
#include <string>

#include "platform/Registry.h"

namespace broker {

inline constexpr const char* kBrokerKey = "Software\\Kestro\\Broker";
inline constexpr const char* kSignonKey = "Software\\Kestro\\Signon";
// Where Group Policy keeps what it sets: the same path below "Software\Policies".
inline constexpr const char* kPoliciesPrefix = "Software\\Policies\\";

enum class SettingKind {
  Text,    // any text
  Number,  // a decimal number from minimum to maximum
  Switch,  // "1" on; anything else off
};

struct MachineSetting {
  const char* key;
  const char* name;
  SettingKind kind;
  // Written when the value is missing; nullptr for a value that is never written.
  const char* fallback;
  int32_t minimum = 0;
  int32_t maximum = 0;
};

inline constexpr MachineSetting kServerSetting{kBrokerKey, "Server", SettingKind::Text,
                                               "BROKERSERVER"};
inline constexpr MachineSetting kListenerPortSetting{
    kBrokerKey, "ListenerPort", SettingKind::Number, "9200", 1, 65535};
inline constexpr MachineSetting kClearParametersSetting{kBrokerKey, "ClearParameters",
                                                        SettingKind::Switch, "1"};
inline constexpr MachineSetting kClearResultsSetting{kBrokerKey, "ClearResults",
                                                     SettingKind::Switch, "1"};
inline constexpr MachineSetting kPipelineValidationSetting{kBrokerKey, "PipelineValidation",
                                                           SettingKind::Switch, nullptr};
inline constexpr MachineSetting kClientAgentFolderSetting{kBrokerKey, "BrokerDr", SettingKind::Text,
                                                          nullptr};
inline constexpr MachineSetting kSignonPositionSetting{kSignonKey, "SignonPos", SettingKind::Text,
                                                       "0"};
inline constexpr MachineSetting kSignonSizeSetting{kSignonKey, "SignonSiz", SettingKind::Text, "0"};
inline constexpr MachineSetting kIntroBackgroundSetting{
    kSignonKey, "IntroBackClr", SettingKind::Number, "0", 0, 1};
inline constexpr MachineSetting kIntroFontSetting{kSignonKey, "IntroTextFont", SettingKind::Text,
                                                  "System^14"};

inline constexpr const MachineSetting* kMachineSettings[] = {
    &kServerSetting,         &kListenerPortSetting,       &kClearParametersSetting,
    &kClearResultsSetting,   &kPipelineValidationSetting, &kClientAgentFolderSetting,
    &kSignonPositionSetting, &kSignonSizeSetting,         &kIntroBackgroundSetting,
    &kIntroFontSetting,
};

// "Software\Kestro\Broker" becomes "Software\Policies\Kestro\Broker".
std::string PolicyKeyOf(const std::string& key);

// The setting's value: the policy's when one is set, else the local one, else its default
// (written under the local key), else the empty text. keyPath replaces the setting's own key
// (tests keep their values apart).
std::string ReadMachineSetting(platform::Registry& registry, const MachineSetting& setting);
std::string ReadMachineSetting(platform::Registry& registry, const std::string& keyPath,
                               const MachineSetting& setting);

}  // namespace broker
