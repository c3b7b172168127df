#pragma once
// The checksum the about window shows of the program's own file: the common CRC-32 (the
// reflected polynomial 0xEDB88320, started at all ones and inverted at the end).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Files.h"

namespace session {

inline constexpr std::size_t kCrcBlockSize = 16383;

// Folds count bytes into a running checksum; a count of zero or less changes nothing.
uint32_t UpdateCRC32(uint32_t crc, const void* buffer, long long count);

// The checksum of the whole file, read in blocks with writing denied to others; 0 when the
// file cannot be opened.
uint32_t FileCRC32(platform::Files& files, const std::string& path);

}  // namespace session
