#pragma once

#include "platform/Files.h"

namespace platform::win32 {

class Win32Files : public Files {
 public:
  std::string ExecutablePath() override;
  bool Exists(const std::string& path) override;
  bool Delete(const std::string& path) override;
  std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) override;
  bool WriteReplacing(const std::string& path, const std::string& bytes) override;
  bool Move(const std::string& from, const std::string& to) override;
  bool ReadBlocks(const std::string& path, std::size_t blockSize,
                  const std::function<void(const char* bytes, std::size_t count)>& block) override;
  std::optional<base::TDateTime> LastWriteTime(const std::string& path) override;
};

}  // namespace platform::win32
