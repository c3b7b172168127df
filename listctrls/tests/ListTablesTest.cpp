#include <gtest/gtest.h>

#include "base/Exception.h"
#include "listctrls/ListTables.h"
#include "listctrls/ScrollKeys.h"

using namespace listctrls;

TEST(NumberList, KeepsPositiveNumbersTrimmedAndStopsAtForty) {
  EXPECT_EQ(ParseNumberList(" 2, 3 ,x,,0,-4,$10", false), (std::vector<int>{2, 3, 16}));
  EXPECT_EQ(ParseNumberList("5,-4", true), (std::vector<int>{5, -4}));
  std::string many;
  for (int i = 1; i <= 45; ++i) many += std::to_string(i) + ",";
  const auto values = ParseNumberList(many, false);
  ASSERT_EQ(values.size(), 40u);
  EXPECT_EQ(values.back(), 40);
  EXPECT_TRUE(ParseNumberList("", false).empty());
  EXPECT_EQ(JoinNumbers({2, 3}), "2,3");
}

TEST(TabPositions, MustGrowInMagnitudeWithoutRepeats) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"10,5", false},   {"10,-20", true},     {"10,10", false},        {"10,-10", true},
               {"-20,10", false}, {"garbage,,7", true}, {"-2147483648,5", false}};
  for (const Case& c : cases) {
    if (c.ok) {
      EXPECT_NO_THROW(ParseTabPositions(c.text)) << c.text;
    } else {
      try {
        ParseTabPositions(c.text);
        ADD_FAILURE() << c.text;
      } catch (const base::Exception& e) {
        EXPECT_EQ(e.Message(), "Tab positions must be in ascending order");
      }
    }
  }
}

TEST(ShownText, IsBuiltFromTheListedPieces) {
  struct Case {
    const char* full;
    std::vector<int> pieces;
    char separator;
    const char* shown;
  } cases[] = {
      {"4711^SMITH,JOHN", {2}, ' ', "SMITH,JOHN"},
      {"1^A", {2}, ' ', "A"},
      {"2", {2}, ' ', ""},
      {"1^A^B", {2, 3}, '\t', "A\tB"},
      {"1^A", {2, 3}, '\t', "A"},   // a missing piece leaves no trailing tab
      {"1^A^B", {}, ' ', "1^A^B"},  // no pieces: the whole string
      {"1^^C", {3, 2}, ' ', "C"},   // pieces in the listed order, blanks stripped at the end
      {"1^A", {99}, ' ', ""},       // beyond the line
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShownTextFor(c.full, c.pieces, '^', c.separator), c.shown) << c.full;
  EXPECT_EQ(PieceOf("a|b", '|', 0), "");
}

TEST(ShownText, StaysBelowTheNativeLimit) {
  const std::string huge(5000, 'x');
  EXPECT_EQ(ShownTextFor(huge, {}, '^', ' ').size(), kNativeTextLimit - 1);
  EXPECT_EQ(ShownTextFor("1^" + huge, {2, 2}, '^', ' ').size(), kNativeTextLimit - 1);
}

TEST(TabConversion, KeepsBothTablesInStep) {
  const TabTables chars = ConvertTabs({10, -20}, false, 7);
  EXPECT_EQ(chars.pixels, (std::vector<int>{70, -140}));
  EXPECT_EQ(chars.dialogUnits, (std::vector<int>{40, -80}));
  const TabTables pixels = ConvertTabs({70}, true, 7);
  EXPECT_EQ(pixels.characters, (std::vector<int>{10}));
  EXPECT_EQ(pixels.dialogUnits, (std::vector<int>{40}));
  EXPECT_EQ(ConvertTabs({5}, true, 0).characters, (std::vector<int>{5}));  // no font: no crash
}

TEST(ScrollKeys, MapNamesToThumbPositions) {
  EXPECT_EQ(ScrollKeys().size(), 101u);
  EXPECT_EQ(ScrollKeys()[85], "SMO");
  EXPECT_EQ(ScrollKeys()[30], "DP ");
  EXPECT_EQ(ScrollPositionFor("SMITH,JOHN"), 85);
  EXPECT_EQ(ScrollPositionFor("aaron"), 2);
  EXPECT_EQ(ScrollPositionFor(""), 1);
  EXPECT_EQ(ScrollPositionFor("ZZZ"), 100);
}
