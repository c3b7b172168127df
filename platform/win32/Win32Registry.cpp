#include "platform/win32/Win32Registry.h"

#include <windows.h>

#include <vector>

namespace platform::win32 {
namespace {

HKEY RootHandle(RootKey root) {
  switch (root) {
    case RootKey::ClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RootKey::CurrentUser:
      return HKEY_CURRENT_USER;
    case RootKey::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RootKey::Users:
      return HKEY_USERS;
    case RootKey::CurrentConfig:
      return HKEY_CURRENT_CONFIG;
  }
  return HKEY_CURRENT_USER;
}

std::string Relative(const std::string& path) {
  size_t b = 0;
  while (b < path.size() && path[b] == '\\') ++b;
  return path.substr(b);
}

class Win32Key : public RegistryKey {
 public:
  explicit Win32Key(HKEY key) : key_(key) {}
  ~Win32Key() override { RegCloseKey(key_); }
  Win32Key(const Win32Key&) = delete;
  Win32Key& operator=(const Win32Key&) = delete;

  std::optional<RegValueType> ValueType(const std::string& name) const override {
    DWORD type = 0;
    if (RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
      return std::nullopt;
    switch (type) {
      case REG_SZ:
        return RegValueType::String;
      case REG_EXPAND_SZ:
        return RegValueType::ExpandString;
      case REG_DWORD:
        return RegValueType::Integer;
      case REG_BINARY:
        return RegValueType::Binary;
      default:
        return RegValueType::Other;
    }
  }

  std::string ReadString(const std::string& name) const override {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
      throw ERegistryException(InvalidDataTypeText(name));
    // The value may change between the two queries; grow and ask again when it did.
    for (int attempt = 0; attempt < 4; ++attempt) {
      std::vector<char> buffer(size + 1, '\0');
      DWORD got = size;
      const LONG rc = RegQueryValueExA(key_, name.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(buffer.data()), &got);
      if (rc == ERROR_MORE_DATA) {
        size = got;
        continue;
      }
      if (rc != ERROR_SUCCESS) throw ERegistryException(GetDataFailedText(name));
      if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException(InvalidDataTypeText(name));
      size_t length = got;
      while (length > 0 && buffer[length - 1] == '\0') --length;
      return std::string(buffer.data(), length);
    }
    throw ERegistryException(GetDataFailedText(name));
  }

  void WriteString(const std::string& name, const std::string& value) override {
    if (RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS)
      throw ERegistryException(SetDataFailedText(name));
  }

  int32_t ReadInteger(const std::string& name) const override {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG rc = RegQueryValueExA(key_, name.c_str(), nullptr, &type,
                                     reinterpret_cast<BYTE*>(&value), &size);
    if (rc == ERROR_FILE_NOT_FOUND) throw ERegistryException(GetDataFailedText(name));
    if (rc == ERROR_MORE_DATA || (rc == ERROR_SUCCESS && type != REG_DWORD))
      throw ERegistryException(InvalidDataTypeText(name));
    if (rc != ERROR_SUCCESS) throw ERegistryException(GetDataFailedText(name));
    return static_cast<int32_t>(value);
  }

  void WriteInteger(const std::string& name, int32_t value) override {
    const DWORD v = static_cast<DWORD>(value);
    if (RegSetValueExA(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v),
                       sizeof(v)) != ERROR_SUCCESS)
      throw ERegistryException(SetDataFailedText(name));
  }

  bool DeleteValue(const std::string& name) override {
    return RegDeleteValueA(key_, name.c_str()) == ERROR_SUCCESS;
  }

 private:
  HKEY key_;
};

// Group Policy writes the machine's policies in the system's own registry view; a 32-bit
// program on 64-bit Windows would otherwise look for them under WOW6432Node, where nothing
// puts them. (32-bit Windows ignores the flag.)
REGSAM ViewOf(RootKey root, const std::string& relative) {
  static const char kPolicies[] = "software\\policies\\";
  if (root != RootKey::LocalMachine || relative.size() < sizeof kPolicies - 1) return 0;
  for (size_t i = 0; i + 1 < sizeof kPolicies; ++i) {
    const char c = relative[i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kPolicies[i]) return 0;
  }
  return KEY_WOW64_64KEY;
}

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::OpenKeyReadOnly(RootKey root, const std::string& path) {
  HKEY key = nullptr;
  const std::string relative = Relative(path);
  if (RegOpenKeyExA(RootHandle(root), relative.c_str(), 0, KEY_READ | ViewOf(root, relative), &key) !=
      ERROR_SUCCESS)
    return nullptr;
  return std::make_unique<Win32Key>(key);
}

std::unique_ptr<RegistryKey> Win32Registry::OpenKey(RootKey root, const std::string& path,
                                                    bool canCreate) {
  HKEY key = nullptr;
  const std::string relative = Relative(path);
  LONG rc;
  if (canCreate) {
    rc = RegCreateKeyExA(RootHandle(root), relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_READ | KEY_WRITE | ViewOf(root, relative), nullptr, &key, nullptr);
  } else {
    rc = RegOpenKeyExA(RootHandle(root), relative.c_str(), 0,
                       KEY_READ | KEY_WRITE | ViewOf(root, relative), &key);
  }
  if (rc != ERROR_SUCCESS) return nullptr;
  return std::make_unique<Win32Key>(key);
}

bool Win32Registry::DeleteKey(RootKey root, const std::string& path) {
  const std::string relative = Relative(path);
  const REGSAM view = ViewOf(root, relative);
  if (view != 0) return RegDeleteKeyExA(RootHandle(root), relative.c_str(), view, 0) == ERROR_SUCCESS;
  return RegDeleteKeyA(RootHandle(root), relative.c_str()) == ERROR_SUCCESS;
}

}  // namespace platform::win32
