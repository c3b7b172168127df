#include "kestro/server/Settings.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "base/Strings.h"

namespace kestro {
namespace {
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}
}  // namespace

void Settings::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the settings file " + path);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string text = Trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
      throw std::runtime_error(path + ":" + std::to_string(number) + ": expected key = value");
    values_[Trimmed(text.substr(0, equals))] = Trimmed(text.substr(equals + 1));
  }
}

std::string Settings::Get(const std::string& key, const std::string& fallback) const {
  std::string name = "KESTRO_SIM_" + base::UpperCase(key);
  for (char& c : name)
    if (c == '.' || c == '-') c = '_';
  if (const char* value = std::getenv(name.c_str())) return value;
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

bool Settings::Flag(const std::string& key, bool fallback) const {
  const std::string value = Get(key);
  if (value.empty()) return fallback;
  return value == "1" || value == "yes" || value == "true" || value == "on";
}

}  // namespace kestro
