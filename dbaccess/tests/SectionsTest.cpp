#include "base/Piece.h"
#include "dbaccess/Sections.h"

#include <gtest/gtest.h>

#include "dbaccess/Exceptions.h"
#include "dbaccess/Iens.h"

namespace dbaccess {
namespace {

base::TStringList Lines(std::initializer_list<std::string> lines) {
  return base::TStringList(lines);
}

ErrorObjects ParseErrorsOf(const base::TStringList& reply) {
  ErrorObjects errors;
  int index = FindLine(reply, kBeginErrors);
  if (index >= 0) ParseErrorSection(reply, index, errors);
  return errors;
}

TEST(ErrorSection, TakesNumbersFromPiecesOneThreeFourFiveAndParametersBeforeText) {
  const auto reply = Lines({"[BEGIN_mqERRORS]", "701^2^604^12,^.05^1", "PARAM 1", "The value",
                            "is not valid.", "1^^^^^", "[END_mqERRORS]", "after"});
  const auto errors = ParseErrorsOf(reply);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0]->ErrorNumber, "701");
  EXPECT_EQ(errors[0]->FileNumber, "604");
  EXPECT_EQ(errors[0]->IENS, "12,");
  EXPECT_EQ(errors[0]->FieldNumber, ".05");
  EXPECT_EQ(errors[0]->Parameters.ToVector(), std::vector<std::string>{"PARAM 1"});
  EXPECT_EQ(errors[0]->Text.ToVector(), (std::vector<std::string>{"The value", "is not valid."}));
  EXPECT_EQ(errors[1]->ErrorNumber, "1");
  EXPECT_EQ(errors[1]->Text.Count(), 0);
  EXPECT_EQ(errors[1]->Parameters.Count(), 0);
}

TEST(ErrorSection, CountsRunningPastTheEndKeepWhatWasRead) {
  const struct {
    base::TStringList reply;
    size_t errors;
    int lastTextLines;
  } cases[] = {
      // Text count past the end of the reply.
      {Lines({"[BEGIN_mqERRORS]", "1^5^^^^", "only line"}), 1, 1},
      // Counts that swallow the end marker end the section there.
      {Lines({"[BEGIN_mqERRORS]", "1^2^^^^", "line", "[END_mqERRORS]", "2^0^^^^"}), 1, 2},
      // A huge count reads only what is there.
      {Lines({"[BEGIN_mqERRORS]", "1^999999999^^^^999999999", "a", "b"}), 1, 2},
      // No end marker: every header up to the end.
      {Lines({"[BEGIN_mqERRORS]", "1^1^^^^", "t", "2^0^^^^"}), 2, 0},
      // A marker on the last line: nothing to read.
      {Lines({"[BEGIN_mqERRORS]"}), 0, 0},
      // A count that is no number ends the section after that header.
      {Lines({"[BEGIN_mqERRORS]", "1^x^^^^", "t", "2^0^^^^"}), 1, 0},
      {Lines({"[BEGIN_mqERRORS]", "1^-1^^^^", "t"}), 1, 0},
  };
  for (const auto& c : cases) {
    const auto errors = ParseErrorsOf(c.reply);
    ASSERT_EQ(errors.size(), c.errors) << c.reply.Text();
    if (!errors.empty()) {
      EXPECT_EQ(errors.back()->Text.Count() + errors.back()->Parameters.Count(), c.lastTextLines)
          << c.reply.Text();
    }
  }
}

TEST(HelpSection, ReadsItemsAndAnEmptySectionYieldsNone) {
  const auto reply = Lines({"[BEGIN_mqHELP]", "604^.05^?^2", "Enter a date.", "Like 3/5/2024.",
                            "2^.01^?^", "[END_mqHELP]"});
  HelpObjects help;
  int index = 0;
  ParseHelpSection(reply, index, help);
  ASSERT_EQ(help.size(), 2u);
  EXPECT_EQ(help[0]->FileNumber, "604");
  EXPECT_EQ(help[0]->FieldNumber, ".05");
  EXPECT_EQ(help[0]->Text.Count(), 2);
  EXPECT_EQ(help[1]->Text.Count(), 0);
  EXPECT_EQ(index, 5);

  HelpObjects none;
  const auto empty = Lines({"[BEGIN_mqHELP]", "[END_mqHELP]"});
  index = 0;
  ParseHelpSection(empty, index, none);
  EXPECT_TRUE(none.empty());

  HelpObjects cut;
  const auto overrun = Lines({"[BEGIN_mqHELP]", "1^2^?^40", "x"});
  index = 0;
  ParseHelpSection(overrun, index, cut);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0]->Text.Count(), 1);
}

TEST(Iens, NormalizeAddsOneTrailingComma) {
  EXPECT_EQ(NormalizeIENS("123"), "123,");
  EXPECT_EQ(NormalizeIENS("123,"), "123,");
  EXPECT_EQ(NormalizeIENS(""), "");
  EXPECT_EQ(NormalizeIENS("+1,"), "+1,");
  EXPECT_EQ(PieceCount(""), 1);
  EXPECT_EQ(PieceCount("a^b^"), 3);
  EXPECT_TRUE(CheckNotNull("x"));
  try {
    CheckNotNull("");
    ADD_FAILURE();
  } catch (const ENullParam& e) {
    EXPECT_EQ(e.Message(), "\"Required Parameter\" is null");
  }
}

TEST(LinePieces, GivesEveryPieceAsPieceDoes) {
  for (const std::string line : {"", "^", "^^", "a", "a^", "^a", "1^A^B^w1^w2", "a^^b^", "x^y^^"}) {
    const LinePieces pieces(line);
    EXPECT_EQ(pieces.Count(), PieceCount(line)) << line;
    for (int i = 1; i <= pieces.Count() + 2; ++i)
      EXPECT_EQ(pieces[i], base::Piece(line, "^", i)) << line << " piece " << i;
  }
  const std::string fields = ".01;;1;";
  const LinePieces byField(fields, ';');
  EXPECT_EQ(byField.Count(), 4);
  EXPECT_EQ(byField[3], "1");
  EXPECT_EQ(byField[4], "");
}

TEST(TQDRecordObj, GetFieldFindsTheFirstOccurrenceAndFieldForReusesIt) {
  TQDRecordObj record;
  record.FieldFor(".01").ExternalValue = "SMITH,JOHN";
  record.FieldFor(".01").InternalValue = "x";
  EXPECT_EQ(record.Fields.Count(), 1);
  ASSERT_NE(record.GetField(".01"), nullptr);
  EXPECT_EQ(record.GetField(".01")->ExternalValue, "SMITH,JOHN");
  EXPECT_EQ(record.GetField("1"), nullptr);
  TQDFieldObj field;
  field.SetIENS("5");
  EXPECT_EQ(field.IENS(), "5,");
}

}  // namespace
}  // namespace dbaccess
