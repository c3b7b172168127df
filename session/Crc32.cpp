#include "session/Crc32.h"

#include <array>

namespace session {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t UpdateCRC32(uint32_t crc, const void* buffer, long long count) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  for (long long i = 0; i < count; ++i) crc = (crc >> 8) ^ kTable[(crc ^ bytes[i]) & 0xFF];
  return crc;
}

uint32_t FileCRC32(platform::Files& files, const std::string& path) {
  uint32_t crc = 0xFFFFFFFFu;
  const bool opened = files.ReadBlocks(path, kCrcBlockSize, [&](const char* bytes, size_t count) {
    crc = UpdateCRC32(crc, bytes, static_cast<long long>(count));
  });
  // A file that cannot be opened has no bytes: the inversion of the untouched start is 0.
  if (!opened) return 0;
  return ~crc;
}

}  // namespace session
