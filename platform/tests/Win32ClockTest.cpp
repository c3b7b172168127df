#include "platform/win32/Win32Clock.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

TEST(Win32Clock, TickCountAdvancesAndNowIsTheLocalTime) {
  Win32Clock clock;
  // The counter's steps are coarse under load: wait for it to move, never for a set time.
  const uint32_t first = clock.TickCount();
  const DWORD start = GetTickCount();
  while (clock.TickCount() == first && GetTickCount() - start < 10000) Sleep(1);
  EXPECT_NE(clock.TickCount(), first);
  // Every field, read between two looks at the system's local time: down to the second, the
  // clock's reading lies between them (a year, month or field mixed up would fall outside).
  const auto seconds = [](int y, int mo, int d, int h, int mi, int s) {
    return ((((static_cast<long long>(y) * 13 + mo) * 32 + d) * 24 + h) * 60 + mi) * 60 + s;
  };
  SYSTEMTIME before, after;
  GetLocalTime(&before);
  const base::TDateTime now = clock.Now();
  GetLocalTime(&after);
  const long long at = seconds(now.year, now.month, now.day, now.hour, now.minute, now.second);
  EXPECT_GE(at, seconds(before.wYear, before.wMonth, before.wDay, before.wHour, before.wMinute,
                        before.wSecond));
  EXPECT_LE(at, seconds(after.wYear, after.wMonth, after.wDay, after.wHour, after.wMinute,
                        after.wSecond));
}

TEST(Win32Locale, GivesPicturesThatFormatADate) {
  Win32Locale locale;
  const std::string date = locale.ShortDateFormat();
  const std::string time = locale.LongTimeFormat();
  EXPECT_NE(date.find('d'), std::string::npos) << date;
  EXPECT_NE(time.find('m'), std::string::npos) << time;
  // The prefix runs with the US English locale: the system's own formatting agrees with ours.
  SYSTEMTIME st{};
  st.wYear = 2024;
  st.wMonth = 3;
  st.wDay = 5;
  st.wDayOfWeek = 2;
  char buffer[64];
  ASSERT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &st, date.c_str(), buffer, sizeof(buffer)), 0);
  EXPECT_EQ(platform::DateToStr(base::TDateTime{2024, 3, 5, 0, 0, 0, 0}, locale), buffer);
}

}  // namespace
}  // namespace platform::win32
