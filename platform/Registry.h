#pragma once
// Port: the system registry. Keys are opened read-only or with creation allowed; an open key
// reads and writes named string and integer values and closes when it is destroyed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Exception.h"

namespace platform {

enum class RootKey { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

enum class RegValueType { String, ExpandString, Integer, Binary, Other };

// Raised by a key for a value it cannot read or write: "Invalid data type for '%s'" when the
// value has another type, "Failed to get data for '%s'" when an integer is missing, and
// "Failed to set data for '%s'" when a write is refused.
class ERegistryException : public base::Exception {
 public:
  using Exception::Exception;
};

class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  virtual std::optional<RegValueType> ValueType(const std::string& name) const = 0;
  bool ValueExists(const std::string& name) const { return ValueType(name).has_value(); }
  // A missing value reads as the empty string; a value of a non-string type raises.
  virtual std::string ReadString(const std::string& name) const = 0;
  virtual void WriteString(const std::string& name, const std::string& value) = 0;
  virtual int32_t ReadInteger(const std::string& name) const = 0;
  virtual void WriteInteger(const std::string& name, int32_t value) = 0;
  virtual bool DeleteValue(const std::string& name) = 0;
};

class Registry {
 public:
  virtual ~Registry() = default;
  // Null when the key does not exist or may not be read.
  virtual std::unique_ptr<RegistryKey> OpenKeyReadOnly(RootKey root, const std::string& path) = 0;
  // Opens for reading and writing, creating the key (and its parents) when canCreate is set;
  // null when that fails, for example for lack of rights.
  virtual std::unique_ptr<RegistryKey> OpenKey(RootKey root, const std::string& path,
                                               bool canCreate) = 0;
  virtual bool DeleteKey(RootKey root, const std::string& path) = 0;
};

// The texts of the read and write errors, shared by every implementation.
std::string InvalidDataTypeText(const std::string& name);
std::string GetDataFailedText(const std::string& name);
std::string SetDataFailedText(const std::string& name);

}  // namespace platform
