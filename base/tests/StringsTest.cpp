#include "base/Strings.h"

#include <gtest/gtest.h>

#include "base/Exception.h"

namespace base {
namespace {

TEST(StrToInt, ConvertsDecimalHexAndSignedTexts) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"+9", 9},
      {"  12", 12},
      {"$1F", 31},
      {"0x10", 16},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"007", 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
}

TEST(StrToInt, RejectsAnythingElseWithTheConversionText) {
  for (const char* text : {"", " ", "abc", "12a", "12 ", "1.5", "-", "$", "0x", "2147483648",
                           "-2147483649", "99999999999999999999", "9200\r"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid integer value");
    }
  }
}

TEST(StrToInt, DefaultAndSixtyFourBitForms) {
  EXPECT_EQ(StrToIntDef("x", -1), -1);
  EXPECT_EQ(StrToIntDef("5", -1), 5);
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST(Trim, RemovesBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(Trim(std::string("\0x\x1f", 3)), "x");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim("\xe9 "), "\xe9");  // bytes above 127 are text, not blanks
}

TEST(UpperCase, ChangesOnlyAtoZ) {
  EXPECT_EQ(UpperCase("abc xyz 09 ^ \xe9"), "ABC XYZ 09 ^ \xe9");
  EXPECT_EQ(LowerCase("ABC"), "abc");
  EXPECT_TRUE(SameText("Smith,John", "SMITH,JOHN"));
  EXPECT_LT(CompareText("ab", "AC"), 0);
  EXPECT_GT(CompareText("abc", "AB"), 0);
}

TEST(IsDigits, OnlyANonEmptyRunOfDigits) {
  EXPECT_TRUE(IsDigits("0"));
  EXPECT_TRUE(IsDigits("0123456789"));
  for (const char* text : {"", " 1", "1 ", "+1", "-1", "1.5", "\xb2", "/", ":"})
    EXPECT_FALSE(IsDigits(text)) << text;
}

TEST(Split, GivesOneMorePartThanDelimiters) {
  const struct {
    const char* text;
    std::vector<std::string> parts;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"|", {"", ""}},
      {"a||b|", {"a", "", "b", ""}},
      {"line one|line two", {"line one", "line two"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Split(c.text, '|'), c.parts) << c.text;
    EXPECT_EQ(SplitView(c.text, '|').size(), c.parts.size()) << c.text;
  }
}

TEST(Format, FormatsLongTexts) {
  const std::string big(100000, 'x');
  EXPECT_EQ(Format("'%s' (%d)", big.c_str(), 3).size(), big.size() + 6);
}

TEST(IfThenStr, ChoosesByTheCondition) {
  EXPECT_EQ(IfThenStr(true, "a", "b"), "a");
  EXPECT_EQ(IfThenStr(false, "a", "b"), "b");
}

}  // namespace
}  // namespace base
