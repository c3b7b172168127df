#include "session/AboutText.h"

#include <vector>

#include "base/DateTime.h"
#include "session/Crc32.h"

namespace session {

std::string FormatVersion(const std::optional<FileVersion>& version) {
  if (!version.has_value()) return std::string();
  const uint32_t ms = version->mostSignificant;
  const uint32_t ls = version->leastSignificant;
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
         std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

std::string AboutText(platform::Files& files, const platform::Locale& locale,
                      const std::optional<FileVersion>& version) {
  const std::string exe = files.ExecutablePath();
  std::string date;
  if (const auto written = files.LastWriteTime(exe))
    date = platform::DateToStr(*written, locale) + " " + platform::TimeToStr(*written, locale);
  const std::vector<std::string> lines = {
      "Peltora - Multimedia Version (PEL-TO) Kestro Interface",
      "",
      "Module Version: " + FormatVersion(version),
      "Server Version: N/A",
      "Client Patch Version: N/A",
      "Server Patch: QM*1.0*1",
      "Compile Date: " + date,
      "CRC: " + std::to_string(FileCRC32(files, exe)),
      "",
      "Developed by the Kestro Clinic IT Department, Clinical Applications Group.",
      "This system is for authorised users only. Unauthorised access to it, or any use of its "
      "data beyond the care of the patient, may be prosecuted.",
      "All use of patient data is governed by the Kestro Clinic policy on data security and "
      "privacy; every session is recorded and may be reviewed.",
      "",
      "We want this program to be usable by everyone. If you use assistive technology and find "
      "any part of it hard to read or to operate, or need the interview in another form, "
      "please contact the person below.",
      "",
      "Dana Whitfield, Clinical Applications Lead",
      "Kestro Clinic IT Department",
      "Clinical Applications Group",
      "Telephone: 555-0142",
      "E-mail: clinical.apps@kestro-clinic.example",
  };
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

}  // namespace session
