#pragma once
// Files in memory for tests. Paths ignore the case of a to z, as the system's do. A test can
// make writes fail (a full disk), make a file unreadable (locked by another program) and set
// each file's modification time.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace platform::fake {

class FakeFiles : public Files {
 public:
  struct File {
    std::string path;  // as first written
    std::string bytes;
    base::TDateTime written;
  };

  std::string ExecutablePath() override { return executable; }
  bool Exists(const std::string& path) override;
  bool Delete(const std::string& path) override;
  std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) override;
  bool WriteReplacing(const std::string& path, const std::string& bytes) override;
  bool Move(const std::string& from, const std::string& to) override;
  bool ReadBlocks(const std::string& path, std::size_t blockSize,
                  const std::function<void(const char* bytes, std::size_t count)>& block) override;
  std::optional<base::TDateTime> LastWriteTime(const std::string& path) override;

  // For tests: put a file in place, read one back (nothing when missing), list every path.
  void Put(const std::string& path, std::string bytes);
  std::optional<std::string> Contents(const std::string& path) const;
  std::vector<std::string> Paths() const;

  std::string executable = "C:\\PELTO\\QM_PELTO.exe";
  base::TDateTime now{2024, 3, 5, 14, 7, 9, 0};  // the time new files get
  bool failWrites = false;                       // every WriteReplacing and Move fails
  std::set<std::string> unreadable;              // paths (lower-cased) that cannot be opened
  std::set<std::string> undeletable;             // paths (lower-cased) that cannot be deleted
  int blockReads = 0;                            // reads made by ReadBlocks

  static std::string Key(const std::string& path);

 private:
  std::map<std::string, File> files_;  // by lower-cased path
};

}  // namespace platform::fake
