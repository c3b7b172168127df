#pragma once
// The registry string settings through which the broker and its sign-on windows keep their
// configuration; a setting read for the first time is stored with its default.

#include <string>

#include "platform/Registry.h"

namespace broker {

// A key that cannot be opened reads empty and is not written.
std::string RegReadStr(platform::Registry& registry, platform::RootKey root,
                       const std::string& keyPath, const std::string& valueName);
void RegWriteStr(platform::Registry& registry, platform::RootKey root, const std::string& keyPath,
                 const std::string& valueName, const std::string& value);
// The stored value; when it is empty or missing, the default is stored and returned.
std::string RegReadStrDefault(platform::Registry& registry, platform::RootKey root,
                              const std::string& keyPath, const std::string& valueName,
                              const std::string& defaultValue);

}  // namespace broker
