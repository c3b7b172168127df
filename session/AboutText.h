#pragma once
// The text of the about window: the program's version, the date and checksum of its file, and
// the deploying organisation's notices.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Files.h"
#include "platform/Locale.h"

namespace session {

// A file version as the version resource holds it: two 32-bit halves of four 16-bit numbers.
struct FileVersion {
  uint32_t mostSignificant = 0;   // major (high 16 bits), minor (low 16 bits)
  uint32_t leastSignificant = 0;  // release, build
};

// "major.minor.release.build"; the empty text without a version.
std::string FormatVersion(const std::optional<FileVersion>& version);

// The twenty lines, separated by CR LF, without a break at the end. The version is the one
// read from the executable's resource; the date and checksum are read through files.
std::string AboutText(platform::Files& files, const platform::Locale& locale,
                      const std::optional<FileVersion>& version);

}  // namespace session
