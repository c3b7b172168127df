#include <gtest/gtest.h>

#include "base/Piece.h"

namespace base {
namespace {

TEST(Piece, FollowsTheEmptyResultRules) {
  const struct {
    const char* text;
    const char* delimiter;
    int index;
    const char* piece;
  } cases[] = {
      {"a^b^c", "^", 1, "a"}, {"a^b^c", "^", 2, "b"},   {"a^b^c", "^", 3, "c"},
      {"a^b^c", "^", 4, ""},  {"abc", "^", 1, "abc"},   {"abc", "^", 2, ""},
      {"a^", "^", 1, "a"},    {"a^", "^", 2, ""},       {"^x", "^", 1, ""},
      {"^x", "^", 2, "x"},    {"^", "^", 1, ""},        {"^", "^", 2, ""},
      {"^^", "^", 2, ""},     {"a^^b", "^", 3, "b"},    {"abc(4)", "(", 2, "4)"},
      {"aXYb", "XY", 2, "b"}, {"aXYb", "XY", 1, "a"},   {"aXYbXYc", "XY", 3, "c"},
      {"", "^", 1, ""},       {"", "^", 2, ""},         {"", "", 1, ""},
      {"abc", "", 1, "abc"},  {"abc", "", 2, ""},       {"abc", "^", 0, "abc"},
      {"a^b", "^", 0, ""},    {"a^b", "^", -1, ""},     {"abc", "^", -3, "abc"},
      {"XYXY", "XY", 1, ""},  {"XYXY", "XY", 2, ""},    {"XYXY", "XY", 3, ""},
      {"aXXb", "XX", 2, "b"}, {"aXXXb", "XX", 2, "Xb"}, {"a", "abc", 1, "a"},
      {"a b", " ", 2, "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Piece(c.text, c.delimiter, c.index), c.piece)
        << "'" << c.text << "' by '" << c.delimiter << "' #" << c.index;
  }
}

TEST(Piece, KeepsBytesAboveTheAsciiRangeAndNulCharacters) {
  const std::string text("a\0b^\xff\xfe", 6);
  EXPECT_EQ(Piece(text, "^", 1), std::string("a\0b", 3));
  EXPECT_EQ(Piece(text, "^", 2), "\xff\xfe");
}

TEST(Piece, FindsTheLastOfManyPiecesOfALongText) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "123456789^";
  text += "last";
  EXPECT_EQ(Piece(text, "^", 100001), "last");
  EXPECT_EQ(Piece(text, "^", 100002), "");
  EXPECT_EQ(Piece(text, "^", 50000), "123456789");
}

}  // namespace
}  // namespace base
