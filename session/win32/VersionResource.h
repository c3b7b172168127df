#pragma once
// The file version in a program's own version resource.

#include <optional>
#include <string>

#include "session/AboutText.h"

namespace session::win32 {

// Nothing when the file has no version resource (or cannot be read).
std::optional<FileVersion> ReadFileVersion(const std::string& path);

}  // namespace session::win32
