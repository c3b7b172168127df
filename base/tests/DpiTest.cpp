// The scaling of the 96-DPI designs, and how a window follows a change of its display's DPI.
#include "base/Dpi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

TEST(Dpi, ScalesDesignLengthsToTheNearestPixel) {
  struct Case {
    int dpi, design, expected;
  } const cases[] = {
      {96, 13, 13},    {120, 13, 16},  // 16.25
      {144, 13, 20},                   // 19.5 rounds up
      {192, 13, 26},   {144, 5, 8},    // 7.5
      {120, 2, 3},                     // 2.5
      {144, -20, -30}, {144, -5, -8},  // right-aligned tab stops keep their sign
      {0, 25, 25},     {-1, 25, 25},   // a display without a DPI counts as the design's
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dpi(c.dpi)(c.design), c.expected) << c.dpi << " " << c.design;
}

TEST(Dpi, ScalesEdgesSoNeighboursNeverOverlap) {
  // 10..21 and 21..33 touch in the design. Scaling each size (16.5 -> 17, 18) instead would
  // make the first end at 32 and overlap the second starting at 31.5 -> 32 by rounding.
  const Box first{7, 0, 14, 10}, second{21, 0, 12, 10};
  for (int dpi : {96, 120, 144, 168, 192, 240}) {
    const Box a = Dpi(dpi)(first), b = Dpi(dpi)(second);
    EXPECT_EQ(a.Right(), b.left) << dpi;
    EXPECT_EQ(b.Right(), Dpi(dpi)(33)) << dpi;
  }
  EXPECT_EQ(Dpi(144)(Box{18, 114, 96, 16}), (Box{27, 171, 144, 24}));
}

TEST(Dpi, GivesFontHeightsOfPointSizes) {
  EXPECT_EQ(Dpi(96).FontHeight(8), -11);  // 10.67
  EXPECT_EQ(Dpi(120).FontHeight(8), -13);
  EXPECT_EQ(Dpi(144).FontHeight(8), -16);
  EXPECT_EQ(Dpi(192).FontHeight(10), -27);  // 26.67
}

class RecordingWindow : public ScaledWindow {
 public:
  void SetOuterBounds(const Box& outer) override {
    calls.push_back("bounds " + std::to_string(outer.width) + "x" + std::to_string(outer.height) +
                    " at " + std::to_string(follower->Current().Value()));
  }
  void LayOut(const Dpi& dpi) override { calls.push_back("layout " + std::to_string(dpi.Value())); }
  const DpiFollower* follower = nullptr;
  std::vector<std::string> calls;
};

TEST(DpiFollower, TakesTheSuggestedRectangleAtTheNewDpiThenLaysOutAgain) {
  RecordingWindow window;
  DpiFollower follower(window);
  window.follower = &follower;
  follower.Start(Dpi(96));
  follower.Changed(Dpi(144), Box{100, 50, 822, 345});
  follower.Changed(Dpi(120), Box{100, 50, 686, 290});
  EXPECT_EQ(window.calls,
            (std::vector<std::string>{"layout 96", "bounds 822x345 at 144", "layout 144",
                                      "bounds 686x290 at 120", "layout 120"}));
  EXPECT_EQ(follower.Current(), Dpi(120));
}

}  // namespace
}  // namespace base
