#include "lockdown/RecordedValue.h"

#include <charconv>
#include <string_view>

namespace lockdown {
namespace {

constexpr std::string_view kAbsent = "absent";
constexpr std::string_view kIntegerPrefix = "dword:";
constexpr std::string_view kStringPrefix = "sz:";

}  // namespace

std::string EncodeRecorded(const RecordedValue& value) {
  switch (value.kind) {
    case RecordedValue::Kind::Absent:
      return std::string(kAbsent);
    case RecordedValue::Kind::Integer:
      // Unsigned, as the registry shows a double word.
      return std::string(kIntegerPrefix) + std::to_string(static_cast<uint32_t>(value.number));
    case RecordedValue::Kind::String:
      return std::string(kStringPrefix) + value.text;
  }
  return std::string(kAbsent);
}

std::optional<RecordedValue> DecodeRecorded(const std::string& text) {
  const std::string_view view(text);
  if (view == kAbsent) return RecordedValue{};
  if (view.substr(0, kIntegerPrefix.size()) == kIntegerPrefix) {
    const std::string_view digits = view.substr(kIntegerPrefix.size());
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
      return std::nullopt;
    return RecordedValue{RecordedValue::Kind::Integer, static_cast<int32_t>(number), {}};
  }
  if (view.substr(0, kStringPrefix.size()) == kStringPrefix)
    return RecordedValue{RecordedValue::Kind::String, 0, text.substr(kStringPrefix.size())};
  return std::nullopt;
}

std::optional<RecordedValue> CurrentValue(const platform::RegistryKey* key,
                                          const std::string& name) {
  if (key == nullptr) return RecordedValue{};
  try {
    const std::optional<platform::RegValueType> type = key->ValueType(name);
    if (!type) return RecordedValue{};
    if (*type == platform::RegValueType::Integer)
      return RecordedValue{RecordedValue::Kind::Integer, key->ReadInteger(name), {}};
    if (*type == platform::RegValueType::String)
      return RecordedValue{RecordedValue::Kind::String, 0, key->ReadString(name)};
  } catch (const platform::ERegistryException&) {
  }
  return std::nullopt;
}

bool PutBack(platform::RegistryKey& key, const std::string& name, const RecordedValue& value) {
  try {
    switch (value.kind) {
      case RecordedValue::Kind::Absent:
        if (key.ValueExists(name)) key.DeleteValue(name);
        return !key.ValueExists(name);
      case RecordedValue::Kind::Integer:
        key.WriteInteger(name, value.number);
        return true;
      case RecordedValue::Kind::String:
        key.WriteString(name, value.text);
        return true;
    }
  } catch (const platform::ERegistryException&) {
  }
  return false;
}

}  // namespace lockdown
