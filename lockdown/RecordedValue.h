#pragma once
// One registry value as the lock-down journal keeps it: absent, an integer or a string, written
// as a text of its own ("absent", "dword:<number>", "sz:<text>") so that a journal entry says by
// itself what it holds. Values of other types are never recorded, and so never changed.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Registry.h"

namespace lockdown {

struct RecordedValue {
  enum class Kind { Absent, Integer, String };
  Kind kind = Kind::Absent;
  int32_t number = 0;
  std::string text;
  bool operator==(const RecordedValue&) const = default;
};

std::string EncodeRecorded(const RecordedValue& value);
// Nothing for a text that is not an entry of this form (a truncated or foreign one).
std::optional<RecordedValue> DecodeRecorded(const std::string& text);

// The value as it is now; nothing when it has a type the journal cannot hold or cannot be read.
// A key that does not exist holds no value.
std::optional<RecordedValue> CurrentValue(const platform::RegistryKey* key,
                                          const std::string& name);

// Makes the value what was recorded (an absent one is deleted); false when that failed.
bool PutBack(platform::RegistryKey& key, const std::string& name, const RecordedValue& value);

}  // namespace lockdown
