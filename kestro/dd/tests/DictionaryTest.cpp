#include <gtest/gtest.h>

#include <set>

#include "kestro/dd/AnswerFields.h"
#include "kestro/dd/Dictionary.h"
#include "kestro/dd/Screen.h"

namespace kestro::dd {
namespace {

TEST(ParseDate, ReadsTheFormsTheWorkstationAndTheInterviewWrite) {
  const int today = 20240305;
  const struct {
    const char* text;
    int date;
  } cases[] = {
      {"3/5/2024", 20240305},
      {"03/05/2024", 20240305},
      {"3/5/24", 20240305},
      {"2024-03-05", 20240305},
      {"20240305", 20240305},
      {"T", 20240305},
      {"TODAY", 20240305},
      {"t-5", 20240229},
      {"T+27", 20240401},
      {"2/29/2023", 0},
      {"13/1/2024", 0},
      {"3/5", 0},
      {"", 0},
      {"3/5/2024X", 0},
      {"T-", 0},
      {"1/1/1799", 0},
      {"99999999", 0},
      {"-1/5/2024", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDate(c.text, today), c.date) << c.text;
  EXPECT_EQ(FormatDate(20240305), "MAR 05, 2024");
}

TEST(Screen, KeepsOnlyEntriesWhosePieceMatches) {
  const struct {
    const char* screen;
    const char* node;
    bool passes;
  } cases[] = {
      {"I $P(^(0),U,3)'=0", "101^ALPHA^1", true},
      {"I $P(^(0),U,3)'=0", "101^ALPHA^0", false},
      {"I $P(^(0),U,3)'=0", "101^ALPHA", true},  // no flag stored: not "0"
      {"I $P(^(0),U,3)=1", "101^ALPHA^1", true},
      {"I $P(^(0),U,3)=1", "101^ALPHA^", false},
      {"I $P(^(0),U,2)=\"ALPHA\"", "101^ALPHA^1", true},
      {"I $P(^(0),U,2)=\"A\"\"B\"", "1^A\"B", true},
      {"I $P(^(0),U,1)=101&($P(^(0),U,3)'=0)", "101^X^1", true},
      {"I $P(^(0),U,1)=0101.0&($P(^(0),U,3)'=0)", "101^X^0", false},
  };
  for (const auto& c : cases) {
    std::string reason;
    const auto screen = Screen::Parse(c.screen, reason);
    ASSERT_TRUE(screen) << c.screen << ": " << reason;
    EXPECT_EQ(screen->Passes(c.node), c.passes) << c.screen << " on " << c.node;
  }
}

TEST(Screen, RefusesWhatItDoesNotUnderstand) {
  for (const char* text :
       {"", "I 1", "$P(^(0),U,3)'=0", "I $P(^(0),U,3)'=0 K ^X", "I $P(^(1),U,3)=0",
        "I $P(^(0),U,0)=1", "I $P(^(0),U,33333333333)'=0", "I $P(^(0),U,3)>0",
        "I $P(^(0),U,3)=\"open", "I $P(^(0),U,3)=0&", "I $P(^(0),U,3)=0;DROP TABLE dd_value"}) {
    std::string reason;
    EXPECT_FALSE(Screen::Parse(text, reason)) << text;
    EXPECT_FALSE(reason.empty());
  }
}

TEST(AnswerFields, CoverTheResultLinesWithDistinctFieldsOfEveryType) {
  const auto& table = AnswerFields();
  ASSERT_EQ(table.size(), 216u);
  std::set<std::string> fields;
  std::set<FieldType> types;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].line, static_cast<int>(i) + 1);
    EXPECT_TRUE(fields.insert(table[i].field).second) << table[i].field;
    EXPECT_FALSE(table[i].question.empty());
    EXPECT_EQ(table[i].fromInput, i < 8);
    EXPECT_EQ(table[i].essential, i < 7);
    types.insert(table[i].type);
  }
  EXPECT_EQ(table[0].field, ".02");
  EXPECT_EQ(table[4].field, "2");
  EXPECT_EQ(table[7].field, ".11");
  EXPECT_EQ(types.size(), 6u);  // all but word-processing
  EXPECT_EQ(AnswerFieldFor(".17")->line, 10);
  EXPECT_EQ(AnswerFieldFor("nope"), nullptr);
}

// The stand-in writes the samples; each must pass the server's own rules.
TEST(AnswerFields, SamplesAreAcceptedByTheDictionary) {
  const Dictionary dict = Dictionary::Standard();
  PointerLookup none;
  for (const AnswerField& a : AnswerFields()) {
    if (a.fromInput) continue;
    const FieldDef* field = dict.Field("604", a.field);
    ASSERT_NE(field, nullptr) << a.field;
    std::string reason;
    const auto converted = ToInternal(*field, a.sample, none, 20240305, reason);
    ASSERT_TRUE(converted) << a.label << " " << a.sample << ": " << reason;
    EXPECT_TRUE(IsValidInternal(*field, converted->internal, none, reason)) << reason;
  }
}

TEST(IsValidInternal, ChecksStoredFormsAndTheUnansweredMarker) {
  const Dictionary dict = Dictionary::Standard();
  PointerLookup none;
  const struct {
    const char* field;
    const char* value;
    bool valid;
  } cases[] = {
      {".05", "20240305", true},
      {".05", "3/5/2024", false},
      {".05", "20240230", false},
      {".04", "4", true},
      {".04", "SELF-ADMINISTERED", false},
      {".11", "0", true},
      {".11", "N", false},
      {".11", "X", true},
      {".16", "930", true},
      {".16", "0930", false},
      {".16", "X", false},
      {".16", "", true},
      {".05", "", false},
      {".05", "X", false},
      {"103", "30", true},
      {"103", "31", false},
      {"103", "X", true},
      {"106", "7.5", true},
      {"106", "7.50", false},
      {"107", "A^B", false},
      {".02", "01", false},  // an entry number has one stored form

  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(IsValidInternal(*dict.Field("604", c.field), c.value, none, reason), c.valid)
        << c.field << " " << c.value << " " << reason;
  }
}

}  // namespace
}  // namespace kestro::dd
