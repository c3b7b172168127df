#include <gtest/gtest.h>

#include "listctrls/ItemTip.h"

using namespace listctrls;

TEST(ItemTip, IsAsWideAsTheListOrTheTextPlusFour) {
  const WorkArea none;
  EXPECT_EQ(PlaceItemTip(300, 120, 50, false, none).width, 304);
  EXPECT_EQ(PlaceItemTip(60, 120, 50, false, none).width, 120);
  const TipRect boxed = PlaceItemTip(60, 120, 50, true, none);  // leaves the check box visible
  EXPECT_EQ(boxed.width, 105);
  EXPECT_EQ(boxed.x, 65);
}

TEST(ItemTip, ScalesItsMarginAndTheCheckBoxColumnWithTheDpi) {
  const WorkArea none;
  EXPECT_EQ(PlaceItemTip(450, 180, 50, false, none, base::Dpi(144)).width, 456);
  const TipRect boxed = PlaceItemTip(60, 180, 50, true, none, base::Dpi(144));
  EXPECT_EQ(boxed.width, 180 - 23);  // 15 * 1.5, rounded
  EXPECT_EQ(boxed.x, 50 + 23);
  EXPECT_EQ(PlaceItemTip(600, 240, 50, false, none, base::Dpi(192)).width, 608);
}

TEST(ItemTip, StaysInsideTheWorkArea) {
  const WorkArea area{true, 0, 1000};
  EXPECT_EQ(PlaceItemTip(300, 120, 900, false, area).x, 1000 - 304);
  EXPECT_EQ(PlaceItemTip(1200, 120, 900, false, area).x, 0);
  EXPECT_EQ(PlaceItemTip(60, 120, 100, false, area).x, 100);
}

TEST(ItemTip, HidesTextsBeginningWithTwoUnderscores) {
  EXPECT_EQ(TipText("__HIDDEN"), " ");
  EXPECT_EQ(TipText("_ONE"), "_ONE");
  EXPECT_EQ(AverageCharWidthFromExtent(52 * 7), 7);
}
