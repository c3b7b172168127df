#include "platform/Locale.h"

#include <gtest/gtest.h>

#include "platform/fake/FakeLocale.h"

namespace platform {
namespace {

TEST(DateToStr, UsesTheLocalePort) {
  fake::FakeLocale us;
  fake::FakeLocale german("dd.MM.yyyy", "HH:mm:ss");
  const base::TDateTime t{2024, 3, 5, 9, 30, 0, 0};
  EXPECT_EQ(DateToStr(t, us), "3/5/2024");
  EXPECT_EQ(TimeToStr(t, us), "9:30:00 AM");
  EXPECT_EQ(DateTimeToStr(t, german), "05.03.2024 09:30:00");
  EXPECT_EQ(DateTimeToStr(base::TDateTime{2024, 3, 5, 0, 0, 0, 0}, us), "3/5/2024");
}

}  // namespace
}  // namespace platform
