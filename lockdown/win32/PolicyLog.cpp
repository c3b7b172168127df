#include "lockdown/win32/PolicyLog.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/Handles.h"

namespace lockdown::win32 {
namespace {

void Append(const std::string& program, const std::string& text) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof(stamp), "%04u-%02u-%02u %02u:%02u:%02u ", now.wYear, now.wMonth,
                now.wDay, now.wHour, now.wMinute, now.wSecond);
  const std::string line = stamp + program + ": " + text + "\r\n";
  OutputDebugStringA(line.c_str());

  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(sizeof(folder), folder);
  if (length == 0 || length > MAX_PATH) return;
  const std::string path = std::string(folder, length) + kPolicyLogFile;
  // Both programs may write at once: appending keeps each line whole.
  const HANDLE opened =
      CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return;
  const platform::win32::OwnedHandle file(opened);
  DWORD written = 0;
  WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

LogLine PolicyLog(const std::string& program) {
  return [program](const std::string& text) { Append(program, text); };
}

}  // namespace lockdown::win32
