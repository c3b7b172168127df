#include "base/DateTime.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(FormatPicture, FollowsTheWorkstationPictures) {
  const TDateTime march5{2024, 3, 5, 14, 7, 9, 0};
  const TDateTime midnight{2024, 12, 31, 0, 0, 0, 0};
  const struct {
    TDateTime value;
    const char* picture;
    const char* text;
  } cases[] = {
      {march5, "M/d/yyyy", "3/5/2024"},
      {march5, "MM/dd/yy", "03/05/24"},
      {march5, "dd.MM.yyyy", "05.03.2024"},
      {march5, "h:mm:ss tt", "2:07:09 PM"},
      {march5, "HH:mm:ss", "14:07:09"},
      {midnight, "h:mm:ss tt", "12:00:00 AM"},
      {march5, "dddd, MMMM d, yyyy", "Tuesday, March 5, 2024"},
      {march5, "ddd MMM", "Tue Mar"},
      {march5, "'day' d 'o''clock'", "day 5 o'clock"},
      {march5, "yyyy-MM-dd", "2024-03-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPicture(c.value, c.picture), c.text) << c.picture;
}

}  // namespace
}  // namespace base
