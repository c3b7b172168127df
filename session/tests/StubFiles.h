#pragma once
// Files in memory, until the shared fake lands.
#include <map>

#include "platform/Files.h"

namespace session::testing {

class StubFiles : public platform::Files {
 public:
  std::string ExecutablePath() override { return exe; }
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  bool Delete(const std::string& path) override { return files.erase(path) != 0; }
  std::optional<std::string> Read(const std::string& path, std::size_t) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool WriteReplacing(const std::string& path, const std::string& bytes) override {
    files[path] = bytes;
    return true;
  }
  bool Move(const std::string&, const std::string&) override { return false; }
  bool ReadBlocks(const std::string&, std::size_t,
                  const std::function<void(const char*, std::size_t)>&) override {
    return false;
  }
  std::optional<base::TDateTime> LastWriteTime(const std::string&) override { return {}; }

  std::string exe = "C:\\PELTO\\QM_PELTO.exe";
  std::map<std::string, std::string> files;
};

}  // namespace session::testing
