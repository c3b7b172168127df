#include "platform/fake/FakeFiles.h"

#include <algorithm>

namespace platform::fake {

std::string FakeFiles::Key(const std::string& path) {
  std::string key = path;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

bool FakeFiles::Exists(const std::string& path) {
  return files_.count(Key(path)) != 0;
}

bool FakeFiles::Delete(const std::string& path) {
  const std::string key = Key(path);
  if (undeletable.count(key) != 0) return false;
  return files_.erase(key) != 0;
}

std::optional<std::string> FakeFiles::Read(const std::string& path, std::size_t maxBytes) {
  const std::string key = Key(path);
  const auto it = files_.find(key);
  if (it == files_.end() || unreadable.count(key) != 0) return std::nullopt;
  if (it->second.bytes.size() > maxBytes) return std::nullopt;
  return it->second.bytes;
}

bool FakeFiles::WriteReplacing(const std::string& path, const std::string& bytes) {
  if (failWrites) return false;
  File& f = files_[Key(path)];
  if (f.path.empty()) f.path = path;
  f.bytes = bytes;
  f.written = now;
  return true;
}

bool FakeFiles::Move(const std::string& from, const std::string& to) {
  if (failWrites) return false;
  const auto it = files_.find(Key(from));
  if (it == files_.end() || files_.count(Key(to)) != 0) return false;
  File moved = std::move(it->second);
  files_.erase(it);
  moved.path = to;
  files_[Key(to)] = std::move(moved);
  return true;
}

bool FakeFiles::ReadBlocks(const std::string& path, std::size_t blockSize,
                           const std::function<void(const char* bytes, std::size_t count)>& block) {
  const std::string key = Key(path);
  const auto it = files_.find(key);
  if (it == files_.end() || unreadable.count(key) != 0 || blockSize == 0) return false;
  const std::string& bytes = it->second.bytes;
  std::size_t at = 0;
  for (;;) {
    const std::size_t count = std::min(blockSize, bytes.size() - at);
    ++blockReads;
    block(bytes.data() + at, count);
    at += count;
    if (count != blockSize) return true;
  }
}

std::optional<base::TDateTime> FakeFiles::LastWriteTime(const std::string& path) {
  const std::string key = Key(path);
  const auto it = files_.find(key);
  if (it == files_.end() || unreadable.count(key) != 0) return std::nullopt;
  return it->second.written;
}

void FakeFiles::Put(const std::string& path, std::string bytes) {
  File& f = files_[Key(path)];
  f.path = path;
  f.bytes = std::move(bytes);
  f.written = now;
}

std::optional<std::string> FakeFiles::Contents(const std::string& path) const {
  const auto it = files_.find(Key(path));
  if (it == files_.end()) return std::nullopt;
  return it->second.bytes;
}

std::vector<std::string> FakeFiles::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [key, file] : files_) paths.push_back(file.path);
  return paths;
}

}  // namespace platform::fake
