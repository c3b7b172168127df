#include "platform/win32/Win32Clock.h"

#include <windows.h>

namespace platform::win32 {
namespace {

std::string LocaleText(LCTYPE type, const char* fallback) {
  char buffer[128] = {};
  const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof(buffer));
  if (n <= 1) return fallback;
  return std::string(buffer, static_cast<size_t>(n - 1));
}

}  // namespace

uint32_t Win32Clock::TickCount() const {
  return GetTickCount();
}

base::TDateTime Win32Clock::Now() const {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return base::TDateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

std::string Win32Locale::ShortDateFormat() const {
  return LocaleText(LOCALE_SSHORTDATE, "M/d/yyyy");
}

std::string Win32Locale::LongTimeFormat() const {
  return LocaleText(LOCALE_STIMEFORMAT, "h:mm:ss tt");
}

}  // namespace platform::win32
