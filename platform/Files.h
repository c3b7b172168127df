#pragma once
// Port: files of the program folder. Paths are the system's own (backslashes on Windows).
// Writes never leave a torn file: the new bytes go to a file beside the target first and are
// moved over it only once they are complete.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "base/DateTime.h"

namespace platform {

class Files {
 public:
  virtual ~Files() = default;
  // The full path of this program's executable file.
  virtual std::string ExecutablePath() = 0;
  virtual bool Exists(const std::string& path) = 0;
  // False when the file could not be deleted (a missing file counts as not deleted).
  virtual bool Delete(const std::string& path) = 0;
  // The whole file; nothing when it cannot be opened or read, or holds more than maxBytes.
  virtual std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) = 0;
  // Replaces (or creates) the file with exactly these bytes, written aside and moved over the
  // old one; false, and the old file as it was, when any step fails.
  virtual bool WriteReplacing(const std::string& path, const std::string& bytes) = 0;
  // Renames a file; false when the target exists or the move fails.
  virtual bool Move(const std::string& from, const std::string& to) = 0;
  // Reads the file in blocks of blockSize bytes, opened for reading with writing denied to
  // others; each read's bytes go to the callback, until a read returns less than blockSize.
  // False when the file could not be opened.
  virtual bool ReadBlocks(const std::string& path, std::size_t blockSize,
                          const std::function<void(const char* bytes, std::size_t count)>& block) = 0;
  // The last-modification time in local time; nothing when the file cannot be read.
  virtual std::optional<base::TDateTime> LastWriteTime(const std::string& path) = 0;
};

}  // namespace platform
