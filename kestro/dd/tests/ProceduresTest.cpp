// The replies as lines, where their exact shape is what the workstation relies on, and the
// person pages, which no component reads.

#include <gtest/gtest.h>

#include "kestro/dd/tests/Fixture.h"

namespace kestro::dd {
namespace {

using testing::List;
using testing::Lit;
using testing::SeededDatabase;
using Lines = std::vector<std::string>;

class Procedures : public ::testing::Test, public SeededDatabase {};

TEST_F(Procedures, NameLookUpHasTheNameOnLineTwo) {
  const DdReply reply = Call("MQR GETS ENTRY DATA", {List({{"\"FILE\"", "200"},
                                                           {"\"FIELDS\"", ".01;"},
                                                           {"\"IENS\"", "1,"},
                                                           {"\"FLAGS\"", "IE"},
                                                           {"\"OPTIONS\"", "U"}})});
  EXPECT_EQ(reply.lines, (Lines{"[BEGIN_mqDATA]", "200^1,^.01^B", "KESTRO,CLINICIAN",
                                "KESTRO,CLINICIAN", "[END_mqDATA]"}));
}

TEST_F(Procedures, EntryReaderAnswersHelpAndWordProcessingLines) {
  const DdReply added = Call("JVAPI NEW PEL", {});
  const std::string ien = added.lines.at(1);
  const DdReply filed = Call("MQR FILER", {Lit("EDIT"),
                                           List({{"1", "604^3^" + ien + ",^MQRROOT(1)"},
                                                 {"1,1", "FIRST LINE"},
                                                 {"1,2", "SECOND ^ LINE"}}),
                                           Lit("")});
  EXPECT_EQ(filed.lines, Lines{"[Data]"});
  const DdReply reply = Call("MQR GETS ENTRY DATA", {List({{"\"FILE\"", "604"},
                                                           {"\"FIELDS\"", "3;.04;"},
                                                           {"\"IENS\"", ien + ","},
                                                           {"\"FLAGS\"", "E"},
                                                           {"\"OPTIONS\"", "U?"}})});
  ASSERT_GE(reply.lines.size(), 8u);
  EXPECT_EQ(reply.lines[1], "604^" + ien + ",^3^W^2");
  EXPECT_EQ(reply.lines[2], "FIRST LINE");
  EXPECT_EQ(reply.lines[3], "SECOND ^ LINE");
  EXPECT_EQ(reply.lines[4], "604^" + ien + ",^.04^E");
  EXPECT_EQ(reply.lines[5], "");  // not answered yet
  EXPECT_EQ(reply.lines[6], "[END_mqDATA]");
  EXPECT_EQ(reply.lines[7], "[BEGIN_mqHELP]");
  EXPECT_EQ(reply.lines[8], "604^3^?^2");
}

TEST_F(Procedures, RefusalsCarryTheErrorSectionLayout) {
  const DdReply reply = Call("MQR VALIDATOR", {List({{"\"FILE\"", "604.26"},
                                                     {"\"IENS\"", "1"},
                                                     {"\"FIELD\"", "2"},
                                                     {"\"VALUE\"", "PERHAPS"}})});
  ASSERT_EQ(reply.lines.size(), 7u);
  EXPECT_EQ(reply.lines[0], "[Data]");
  EXPECT_EQ(reply.lines[1], "^");
  EXPECT_EQ(reply.lines[2], "[BEGIN_mqERRORS]");
  EXPECT_EQ(reply.lines[3], "701^1^604.26^1^2^1");  // number, text lines, file, IENS, field, params
  EXPECT_EQ(reply.lines[4], "1^PERHAPS");
  EXPECT_EQ(reply.lines[6], "[END_mqERRORS]");

  // Client text echoed in an error keeps the section whole.
  const DdReply echoed = Call("MQR VALIDATOR", {List({{"\"FILE\"", "604.26"},
                                                      {"\"IENS\"", "1^2"},
                                                      {"\"FIELD\"", "2"},
                                                      {"\"VALUE\"", "A\r\nB"}})});
  ASSERT_EQ(echoed.lines.size(), 6u);
  EXPECT_EQ(echoed.lines[3], "601^1^604.26^1 2^2^0");
  EXPECT_EQ(echoed.lines[5], "[END_mqERRORS]");
  const DdReply broken = Call("MQR VALIDATOR", {List({{"\"FILE\"", "604.26"},
                                                      {"\"IENS\"", "1"},
                                                      {"\"FIELD\"", "2"},
                                                      {"\"VALUE\"", "A\r\nB"}})});
  ASSERT_EQ(broken.lines.size(), 7u);
  EXPECT_EQ(broken.lines[4], "1^A  B");
  EXPECT_EQ(broken.lines[5].find('\n'), std::string::npos);
  const DdReply lines = Call(
      "MQR FILER",
      {Lit("EDIT"), List({{"1", "604^3^1,^MQRROOT(1)"}, {"1,1", "ONE\r\n[END_mqDATA]"}}), Lit("")});
  EXPECT_EQ(lines.lines.at(2).substr(0, 4), "601^");  // no such record, and the line refused
  const DdReply record = Call("JVAPI NEW PEL", {});
  const DdReply refused = Call(
      "MQR FILER",
      {Lit("EDIT"),
       List({{"1", "604^3^" + record.lines[1] + ",^MQRROOT(1)"}, {"1,1", "ONE\r\n[END_mqDATA]"}}),
       Lit("")});
  EXPECT_EQ(refused.lines.at(2).substr(0, 4), "701^");

  const DdReply deleted =
      Call("MQR DELETE ENTRY", {List({{"\"FILE\"", "604"}, {"\"IENS\"", "77,"}})});
  EXPECT_EQ(deleted.lines.at(0), "0");
  EXPECT_EQ(deleted.lines.at(2), "601^1^604^77,^^0");
}

TEST_F(Procedures, PackedListingCarriesItsContinuation) {
  const DdReply reply = Call("MQR LISTER", {List({{"\"FILE\"", "604.26"},
                                                  {"\"FIELDS\"", ".01;1;2;"},
                                                  {"\"FLAGS\"", "IP"},
                                                  {"\"MAX\"", "2"},
                                                  {"\"OPTIONS\"", ""}})});
  EXPECT_EQ(reply.lines, (Lines{"[Misc]", "1^DAY HOSPITAL (CLOSED)^5", "[BEGIN_mqDATA]",
                                "1^100^ALCOHOL AND DRUG TREATMENT^1",
                                "5^104^DAY HOSPITAL (CLOSED)^0", "[END_mqDATA]"}));
  const DdReply byNumber = Call("MQR LISTER", {List({{"\"FILE\"", "604.26"},
                                                     {"\"FIELDS\"", "2;"},
                                                     {"\"FLAGS\"", "BP"},
                                                     {"\"XREF\"", "#"},
                                                     {"\"FROM\"", "5"},
                                                     {"\"OPTIONS\"", ""}})});
  EXPECT_EQ(byNumber.lines,
            (Lines{"[BEGIN_mqDATA]", "4^YES", "3^YES", "2^YES", "1^YES", "[END_mqDATA]"}));
}

TEST_F(Procedures, RequestsItCannotReadAreRefusedWithoutTouchingTheData) {
  const struct {
    const char* procedure;
    std::vector<DdParam> params;
    const char* errorNumber;
  } cases[] = {
      {"MQR LISTER", {List({{"\"FILE\"", "9999"}})}, "401"},
      {"MQR LISTER", {List({{"\"FILE\"", "200"}, {"\"MAX\"", "-3"}})}, "202"},
      {"MQR LISTER", {List({{"\"FILE\"", "200"}, {"\"XREF\"", "ZZ"}})}, "120"},
      {"MQR LISTER", {List({{"\"FILE\"", "200"}, {"\"FLAGS\"", "PZ"}})}, "202"},
      {"MQR LISTER", {List({{"\"FILE\"", "200"}, {"\"FIELDS\"", ".01;77;"}})}, "501"},
      {"MQR FILER", {Lit("DROP"), List({}), Lit("")}, "202"},
      {"MQR FILER", {Lit("EDIT"), List({{"1", "200^.01"}}), Lit("")}, "202"},
      {"MQR FILER", {Lit("ADD"), List({{"1", "200^.01^?+1,^X,Y"}}), Lit("")}, "202"},
      {"MQR FILER", {Lit("EDIT"), List({{"1", "200^.01^1,2,^X,Y"}}), Lit("")}, "601"},
      {"MQR FIND1", {List({{"\"FILE\"", "200"}, {"\"VALUE\"", "K"}, {"\"XREF\"", "C"}})}, "120"},
      {"MQR GET DD HELP", {List({{"\"FILE\"", "2"}, {"\"FIELD\"", "9"}})}, "501"},
  };
  const int64_t persons = db.Count("200");
  for (const auto& c : cases) {
    const DdReply reply = Call(c.procedure, c.params);
    EXPECT_TRUE(reply.serverError.empty());
    std::string header;
    for (size_t i = 0; i + 1 < reply.lines.size(); ++i)
      if (reply.lines[i] == "[BEGIN_mqERRORS]") header = reply.lines[i + 1];
    EXPECT_EQ(header.substr(0, header.find('^')), c.errorNumber) << c.procedure;
  }
  EXPECT_EQ(db.Count("200"), persons);
  EXPECT_EQ(db.Value("200", 1, ".01"), "KESTRO,CLINICIAN");
  EXPECT_FALSE(Call("NO SUCH PROCEDURE", {}).serverError.empty());
}

TEST_F(Procedures, ClientTextIsDataEvenWhenItLooksLikeSql) {
  const std::string evil = "X'); DELETE FROM dd_value; --";
  const DdReply found = Call(
      "MQR FINDER", {List({{"\"FILE\"", "200"}, {"\"FIELDS\"", ".01;"}, {"\"VALUE\"", evil}})});
  EXPECT_EQ(found.lines,
            (Lines{"BEGIN_IENs", "END_IENs", "BEGIN_IDVALUES", ".01^1", "END_IDVALUES"}));
  const DdReply filed =
      Call("MQR FILER",
           {Lit("ADD"), List({{"1", "200^.01^+1,^" + std::string("O'BRIEN,PAT")}}), Lit("")});
  ASSERT_EQ(filed.lines.size(), 2u);
  const DdReply page = Call("KXWU NEWPERS", {Lit(evil), Lit("1")});
  EXPECT_FALSE(page.lines.empty());
  EXPECT_EQ(db.Value("200", std::stoll(filed.lines[1].substr(2)), ".01"), "O'BRIEN,PAT");
}

class PersonPages : public Procedures {
 protected:
  Lines Page(const std::string& start, const std::string& direction) {
    const DdReply reply = Call("KXWU NEWPERS", {Lit(start), Lit(direction)});
    EXPECT_TRUE(reply.serverError.empty()) << reply.serverError;
    return reply.lines;
  }
  static std::string Name(const std::string& line) { return line.substr(line.find('^') + 1); }
  Lines All() {
    Lines all;
    db.WalkByValue("200", ".01", "", 0, false, false, [&](int64_t ien, const std::string& name) {
      all.push_back(std::to_string(ien) + "^" + name);
      return true;
    });
    return all;
  }
};

TEST_F(PersonPages, ForwardPagesFollowEachOtherWithoutGapOrRepeat) {
  const Lines all = All();
  Lines seen;
  std::string start;
  for (;;) {
    const Lines page = Page(start, "1");
    if (page.empty()) break;
    EXPECT_LE(page.size(), static_cast<size_t>(kPersonPage));
    seen.insert(seen.end(), page.begin(), page.end());
    start = Name(page.back());
  }
  EXPECT_EQ(seen, all);
}

TEST_F(PersonPages, BackwardPagesEndJustBeforeTheStartInAscendingOrder) {
  const Lines all = All();
  const Lines last = Page("", "-1");
  ASSERT_EQ(last.size(), static_cast<size_t>(kPersonPage));
  EXPECT_EQ(last, Lines(all.end() - kPersonPage, all.end()));

  const std::string start = Name(all[100]);
  const Lines before = Page(start, "-1");
  EXPECT_EQ(before, Lines(all.begin() + 100 - kPersonPage, all.begin() + 100));
  EXPECT_EQ(Page(Name(all[3]), "-1"), Lines(all.begin(), all.begin() + 3));
  EXPECT_TRUE(Page(Name(all[0]), "-1").empty());
}

TEST_F(PersonPages, TheWorkstationsStartKeyLandsOnTheFirstMatchingName) {
  // The list starts a name's page at the name with its last letter lowered and "~" added.
  const Lines page = Page("KESTRO,CLINICIAM~", "1");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0], "1^KESTRO,CLINICIAN");
  EXPECT_TRUE(Page("ZZZZ", "1").empty());
  EXPECT_FALSE(Call("KXWU NEWPERS", {Lit("A"), Lit("0")}).serverError.empty());
}

}  // namespace
}  // namespace kestro::dd
