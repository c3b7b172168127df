#pragma once
// Server settings: "key = value" lines from a settings file (blank lines and "#" comments are
// skipped), each of which the environment can override with KESTRO_SIM_<KEY>, the key in upper
// case with "." and "-" turned into "_" (clinician.access -> KESTRO_SIM_CLINICIAN_ACCESS).

#include <map>
#include <string>

namespace kestro {

class Settings {
 public:
  // Throws std::runtime_error when the file cannot be read or a line has no "=".
  void LoadFile(const std::string& path);
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }
  std::string Get(const std::string& key, const std::string& fallback = {}) const;
  bool Flag(const std::string& key, bool fallback) const;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace kestro
