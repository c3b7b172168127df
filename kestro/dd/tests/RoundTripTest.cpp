// The client components against the server's handlers: each request is built by the
// component itself and each reply read back by the component's own reader.

#include <gtest/gtest.h>

#include <algorithm>

#include "dbaccess/Filer.h"
#include "dbaccess/Finder.h"
#include "dbaccess/Gets.h"
#include "dbaccess/Lister.h"
#include "dbaccess/Validator.h"
#include "kestro/dd/tests/Fixture.h"

namespace kestro::dd {
namespace {

using namespace dbaccess;
using testing::SeededDatabase;
using testing::ServerChannel;

class RoundTrip : public ::testing::Test, public SeededDatabase {
 protected:
  std::string NewRecord() {
    const DdReply reply = Call("JVAPI NEW PEL", {});
    EXPECT_EQ(reply.lines.size(), 2u);
    EXPECT_EQ(reply.lines[0], "[DATA]");
    return reply.lines[1];
  }
  // The value the interview writes for a line: the input file's values for lines 1 to 8.
  static std::string AnswerFor(const AnswerField& a) {
    static const std::map<std::string, std::string> input = {
        {".02", "`1"}, {".05", "3/5/2024"}, {".81", "`1"}, {".09", "`2"},
        {"2", "`3"},   {".04", "4"},        {".07", "3"},  {".11", "N"}};
    return a.fromInput ? input.at(a.field) : a.sample;
  }
  std::vector<std::string> SortedPersonNames() {
    std::vector<std::string> names;
    db.WalkByValue("200", ".01", "", 0, false, false, [&](int64_t, const std::string& name) {
      names.push_back(name);
      return true;
    });
    return names;
  }
  ServerChannel broker{db};
};

TEST_F(RoundTrip, ListsTheActiveProgramsAsTheMainWindowAsksForThem) {
  TQDLister lister;
  lister.SetRPCBroker(&broker);
  lister.FileNumber = "604.26";
  lister.FieldNumbers = {"1"};
  lister.DisplayFields = {"1"};
  lister.Screen = "I $P(^(0),U,3)'=0";
  lister.GetList();
  EXPECT_TRUE(lister.ErrorList().empty());
  EXPECT_FALSE(lister.MoreRecords());
  std::vector<std::string> names;
  for (int i = 0; i < lister.RecordList().Count(); ++i)
    names.push_back(lister.GetRecord(lister.RecordList()[i])->GetField("1")->ExternalValue);
  EXPECT_EQ(names, (std::vector<std::string>{"ALCOHOL AND DRUG TREATMENT", "MENTAL HEALTH INTAKE",
                                             "PTSD CLINICAL TEAM", "SUBSTANCE ABUSE RESIDENTIAL"}));
  EXPECT_EQ(lister.RecordList()[0], "1");

  lister.Screen = "I $P(^(0),U,3)=0";  // only the closed one
  lister.GetList();
  ASSERT_EQ(lister.RecordList().Count(), 1);
  EXPECT_EQ(lister.GetRecord("5")->GetField("1")->ExternalValue, "DAY HOSPITAL (CLOSED)");
}

TEST_F(RoundTrip, ListerPagesWithItsContinuationInBothFormsAndDirections) {
  const std::vector<std::string> all = SortedPersonNames();
  ASSERT_EQ(all.size(), static_cast<size_t>(testing::kSeedPersons) + 2);
  for (bool packed : {false, true}) {
    for (bool backwards : {false, true}) {
      TQDLister lister;
      lister.SetRPCBroker(&broker);
      lister.FileNumber = "200";
      lister.Number = "37";
      if (packed) lister.ListerOptions.Include(loPackedResults);
      if (backwards) lister.ListerFlags.Include(lfBackwards);
      lister.GetList();
      int calls = 1;
      while (lister.MoreRecords()) {
        lister.GetMore();
        ++calls;
      }
      std::vector<std::string> names;
      for (int i = 0; i < lister.RecordList().Count(); ++i)
        names.push_back(lister.GetRecord(lister.RecordList()[i])->GetField(".01")->ExternalValue);
      std::vector<std::string> expected = all;
      if (backwards) std::reverse(expected.begin(), expected.end());
      EXPECT_EQ(names, expected) << "packed " << packed << " backwards " << backwards;
      EXPECT_EQ(calls, static_cast<int>((all.size() + 36) / 37));
    }
  }
}

TEST_F(RoundTrip, ListerTakesAPrefixAndReportsAScreenItCannotRead) {
  TQDLister lister;
  lister.SetRPCBroker(&broker);
  lister.FileNumber = "200";
  lister.PartList = {"KESTRO,"};
  lister.ListerOptions.Include(loReturnIXValues);
  lister.GetList();
  ASSERT_EQ(lister.RecordList().Count(), 2);
  EXPECT_EQ(lister.GetRecord("1")->IndexValues[0], "KESTRO,CLINICIAN");
  lister.ListerFlags.Include(lfBackwards);
  lister.GetList();
  ASSERT_EQ(lister.RecordList().Count(), 2);
  EXPECT_EQ(lister.RecordList()[0], "2");
  lister.ListerFlags.Exclude(lfBackwards);

  lister.PartList.Clear();
  lister.Screen = "I $$DELETE^EVERYTHING";
  lister.GetList();
  EXPECT_EQ(lister.RecordList().Count(), 0);
  ASSERT_EQ(lister.ErrorList().size(), 1u);
  EXPECT_EQ(lister.ErrorList()[0]->ErrorNumber, "110");
}

TEST_F(RoundTrip, ReadsTheUsersAndThePatientsNameFromLineTwoOfTheReply) {
  TQDGets gets;
  gets.SetRPCBroker(&broker);
  const struct {
    const char* file;
    const char* ien;
    const char* name;
  } cases[] = {{"200", "1", "KESTRO,CLINICIAN"}, {"2", "1", "JOHNSON,MARY ANN"}};
  for (const auto& c : cases) {
    gets.FieldNumbers.Clear();
    gets.FileNumber = c.file;
    gets.AddField(".01");
    gets.SetIENS(c.ien);
    gets.GetData();
    EXPECT_TRUE(gets.ErrorList().empty());
    ASSERT_GE(broker.Results().Count(), 5);
    EXPECT_EQ(broker.Results()[2], c.name);
    EXPECT_EQ(gets.GetField(".01")->InternalValue, c.name);
    EXPECT_EQ(gets.GetField(".01")->IENS(), std::string(c.ien) + ",");
  }
  // A set of codes: external and internal forms.
  gets.FieldNumbers = {".02", ".03"};
  gets.GetData();
  EXPECT_EQ(gets.GetField(".02")->ExternalValue, "FEMALE");
  EXPECT_EQ(gets.GetField(".02")->InternalValue, "F");
  EXPECT_EQ(gets.GetField(".03")->ExternalValue, "APR 12, 1958");
}

TEST_F(RoundTrip, EntryReaderReportsAMissingEntryAndAMissingField) {
  TQDGets gets;
  gets.SetRPCBroker(&broker);
  gets.FileNumber = "2";
  gets.SetIENS("999");
  gets.GetData();
  ASSERT_EQ(gets.ErrorList().size(), 1u);
  EXPECT_EQ(gets.ErrorList()[0]->ErrorNumber, "601");
  EXPECT_EQ(gets.ErrorList()[0]->IENS, "999,");
  EXPECT_EQ(gets.Fields().Count(), 0);

  gets.SetIENS("2");
  gets.FieldNumbers = {".01", ".99"};
  gets.GetData();
  ASSERT_EQ(gets.ErrorList().size(), 1u);
  EXPECT_EQ(gets.ErrorList()[0]->ErrorNumber, "501");
  EXPECT_EQ(gets.ErrorList()[0]->FieldNumber, ".99");
  EXPECT_EQ(gets.GetField(".01")->ExternalValue, "WILLIAMS,ROBERT JAMES");
}

TEST_F(RoundTrip, ValidatorAcceptsAndRefusesByTheFieldsType) {
  const std::string record = NewRecord();
  TQDValidator validator;
  validator.SetRPCBroker(&broker);
  const std::string tooLong(61, 'A');
  const struct {
    const char* field;
    const char* value;
    bool ok;
    const char* internal;
    const char* external;
  } cases[] = {
      // pointers by entry number (and by name), screened programs
      {".02", "`1", true, "1", "JOHNSON,MARY ANN"},
      {".02", "JOHNSON,MARY ANN", true, "1", "JOHNSON,MARY ANN"},
      {".02", "`999", false, "^", ""},
      {".02", "`01", true, "1", "JOHNSON,MARY ANN"},
      {".02", "`0", false, "^", ""},
      {".02", "`", false, "^", ""},
      {".02", "", false, "^", ""},  // essential
      {".09", "`2", true, "2", "KESTRO,NEWCODE"},
      {"2", "`3", true, "3", "PTSD CLINICAL TEAM"},
      {"2", "`5", false, "^", ""},  // the inactive program
      // dates
      {".05", "3/5/2024", true, "20240305", "MAR 05, 2024"},
      {".05", "T-1", true, "20240304", "MAR 04, 2024"},
      {".05", "2/30/2024", false, "^", ""},
      // sets of codes and yes/no
      {".04", "4", true, "4", "SELF-ADMINISTERED"},
      {".04", "TELEPHONE", true, "5", "TELEPHONE"},
      {".04", "9", false, "^", ""},
      {".11", "N", true, "0", "NO"},
      {".11", "YES", true, "1", "YES"},
      {".11", "MAYBE", false, "^", ""},
      // numbers
      {".16", "0930", true, "930", "930"},
      {".16", "2400", false, "^", ""},
      {".16", "", true, "", ""},  // not essential: empty clears it
      {"106", "7.5", true, "7.5", "7.5"},
      {"106", "7.55", false, "^", ""},
      {"103", "ABC", false, "^", ""},
      // free text
      {"107", "TALKING TO FRIENDS", true, "TALKING TO FRIENDS", "TALKING TO FRIENDS"},
      {"107", "A^B", false, "^", ""},
      {"107", tooLong.c_str(), false, "^", ""},
  };
  for (const auto& c : cases) {
    validator.SetUp("604", record, c.field, c.value);
    EXPECT_EQ(validator.Validate(), c.ok) << c.field << " " << c.value;
    ASSERT_GE(validator.Response.Count(), 1);
    EXPECT_EQ(validator.Response[0], c.internal) << c.field << " " << c.value;
    if (c.ok && *c.external) {
      EXPECT_EQ(validator.Response[1], c.external);
    }
    EXPECT_EQ(validator.ErrorList().size(), c.ok ? 0u : 1u) << c.field << " " << c.value;
    if (!c.ok) {
      EXPECT_EQ(validator.ErrorList()[0]->FieldNumber, c.field);
      EXPECT_EQ(validator.ErrorList()[0]->FileNumber, "604");
    }
  }
  validator.SetUp("604", record, ".99", "1");
  EXPECT_FALSE(validator.Validate());
  EXPECT_EQ(validator.ErrorList()[0]->ErrorNumber, "501");
  validator.SetUp("604", "99999", ".02", "`1");
  EXPECT_FALSE(validator.Validate());
  EXPECT_EQ(validator.ErrorList()[0]->ErrorNumber, "601");
}

TEST_F(RoundTrip, FilesAll216AnswersOfANewRecordInOneCall) {
  const std::string record = NewRecord();
  TQDValidator validator;
  validator.SetRPCBroker(&broker);
  TQDFiler filer;
  filer.SetRPCBroker(&broker);
  for (const AnswerField& a : AnswerFields()) {
    validator.SetUp("604", record, a.field, AnswerFor(a));
    ASSERT_TRUE(validator.Validate()) << a.label;
    filer.AddValue("604", record, a.field, validator.Response[0]);
  }
  const int before = broker.calls;
  EXPECT_TRUE(filer.FileValues());
  EXPECT_EQ(broker.calls, before + 1);
  EXPECT_TRUE(filer.ErrorList().empty());

  const auto values = db.Values("604", std::stoll(record));
  EXPECT_EQ(values.size(), 217u);  // the answers and the record's number
  EXPECT_EQ(values.at(".05"), "20240305");
  EXPECT_EQ(values.at("2"), "3");
  EXPECT_EQ(values.at(".11"), "0");
  EXPECT_EQ(values.at("106"), "7.5");

  TQDGets gets;
  gets.SetRPCBroker(&broker);
  gets.FileNumber = "604";
  gets.SetIENS(record);
  gets.FieldNumbers = {".09", ".04"};
  gets.GetData();
  EXPECT_EQ(gets.GetField(".09")->ExternalValue, "KESTRO,NEWCODE");
  EXPECT_EQ(gets.GetField(".04")->ExternalValue, "SELF-ADMINISTERED");
}

TEST_F(RoundTrip, ARefusedLineFilesNothingAndComesBackAsItsOwnError) {
  const std::string record = NewRecord();
  TQDFiler filer;
  filer.SetRPCBroker(&broker);
  for (const AnswerField& a : AnswerFields()) {
    std::string value = a.field == "103" ? "45" : "X";  // 103 takes 0 to 30
    if (a.field == ".16" || a.field == ".17") value = "";
    if (a.essential) value = a.field == ".05" ? "20240305" : (a.type == FieldType::Set ? "3" : "1");
    filer.AddValue("604", record, a.field, value);
  }
  EXPECT_FALSE(filer.FileValues());
  ASSERT_EQ(filer.ErrorList().size(), 1u);
  EXPECT_EQ(filer.ErrorList()[0]->FieldNumber, "103");
  EXPECT_EQ(filer.ErrorList()[0]->IENS, record + ",");
  EXPECT_EQ(filer.ErrorList()[0]->ErrorNumber, "701");
  EXPECT_EQ(db.Values("604", std::stoll(record)).size(), 1u);  // only its number

  // The same values without the bad one: the unanswered marker is taken where it may stand.
  for (const AnswerField& a : AnswerFields()) {
    std::string value =
        a.essential ? (a.field == ".05" ? "20240305" : (a.type == FieldType::Set ? "3" : "1"))
                    : "X";
    if (a.field == ".16" || a.field == ".17") value = "";
    filer.AddValue("604", record, a.field, value);
  }
  EXPECT_TRUE(filer.FileValues());
  EXPECT_EQ(db.Value("604", std::stoll(record), "103"), "X");

  filer.AddValue("604", record, ".02", "X");  // an essential field has no such marker
  filer.AddValue("604", record, ".44", "1");
  filer.AddValue("604", "99999", ".11", "1");
  EXPECT_FALSE(filer.FileValues());
  ASSERT_EQ(filer.ErrorList().size(), 3u);
  EXPECT_EQ(filer.ErrorList()[0]->ErrorNumber, "701");
  EXPECT_EQ(filer.ErrorList()[1]->ErrorNumber, "501");
  EXPECT_EQ(filer.ErrorList()[2]->ErrorNumber, "601");
  EXPECT_EQ(db.Value("604", std::stoll(record), ".02"), "1");
}

TEST_F(RoundTrip, AddsNewEntriesThroughPlaceholdersAndRequestedNumbers) {
  TQDFiler filer;
  filer.SetRPCBroker(&broker);
  filer.AddValue("200", "+1,", ".01", "NEWMAN,ALICE B");
  filer.AddValue("200", "+2,", ".01", "NEWMAN,BOB C");
  filer.AddValue("200", "+2,", "1", "BCN");
  filer.SpecifyIEN("+1", "90000");
  EXPECT_TRUE(filer.FileValues());
  EXPECT_EQ(filer.NewIEN("1"), "90000");
  EXPECT_EQ(filer.NewIEN("2"), "90001");  // the next free number
  EXPECT_EQ(db.Value("200", 90001, "1"), "BCN");

  filer.AddValue("200", "+1,", ".01", "TAKEN,NUMBER");
  filer.SpecifyIEN("1", "90000");
  EXPECT_FALSE(filer.FileValues());
  EXPECT_EQ(filer.ErrorList().size(), 1u);
  EXPECT_EQ(db.Value("200", 90000, ".01"), "NEWMAN,ALICE B");
}

TEST_F(RoundTrip, DeletesARecordOnceAndKeepsEntriesThatOthersPointTo) {
  const std::string record = NewRecord();
  TQDFiler filer;
  filer.SetRPCBroker(&broker);
  filer.AddValue("604", record, ".09", "2");
  ASSERT_TRUE(filer.FileValues());

  EXPECT_FALSE(dbaccess::DeleteEntry(&broker, "200", "2,"));  // the record points to it
  EXPECT_TRUE(db.Exists("200", 2));
  EXPECT_TRUE(dbaccess::DeleteEntry(&broker, "604", record + ","));
  EXPECT_FALSE(db.Exists("604", std::stoll(record)));
  EXPECT_TRUE(db.Values("604", std::stoll(record)).empty());
  EXPECT_FALSE(dbaccess::DeleteEntry(&broker, "604", record + ","));
  EXPECT_TRUE(dbaccess::DeleteEntry(&broker, "200", "2,"));  // no longer used
  EXPECT_EQ(NewRecord(), std::to_string(std::stoll(record) + 1));  // its number stays unused
}

TEST_F(RoundTrip, FindsByNameAndFindsOne) {
  TQDFinder finder;
  finder.SetRPCBroker(&broker);
  finder.FileNumber = "200";
  finder.Value = "kestro";
  RecordTarget target;
  finder.Find(&target);
  ASSERT_EQ(finder.RecordList().Count(), 2);
  EXPECT_EQ(target[0].first, "KESTRO,CLINICIAN");
  EXPECT_EQ(target[1].first, "KESTRO,NEWCODE");
  EXPECT_FALSE(finder.MoreRecords());

  finder.Number = "1";
  finder.Find(&target);
  EXPECT_EQ(finder.RecordList().Count(), 1);
  EXPECT_TRUE(finder.MoreRecords());

  finder.Number = "*";
  finder.Value = "KESTRO,";
  finder.FinderFlags.Include(fnfXactMatch);
  finder.Find();
  EXPECT_EQ(finder.RecordList().Count(), 0);

  TQDFindOne one;
  one.SetRPCBroker(&broker);
  one.FileNumber = "200";
  const struct {
    const char* value;
    const char* result;
    size_t errors;
  } cases[] = {{"KESTRO,CLINICIAN", "1", 0}, {"KESTRO,CL", "1", 0}, {"KESTRO", "", 1},
               {"NOBODY,AT ALL", "0", 0},    {"`2", "2", 0},        {"`123456", "0", 0}};
  for (const auto& c : cases) {
    one.Value = c.value;
    EXPECT_EQ(one.Find(), c.result) << c.value;
    EXPECT_EQ(one.ErrorList().size(), c.errors) << c.value;
  }
  one.FileNumber = "604.26";
  one.Value = "DAY";
  one.Screen = "I $P(^(0),U,3)'=0";
  EXPECT_EQ(one.Find(), "0");
}

TEST_F(RoundTrip, FieldHelpComesFromTheDictionary) {
  TQDHelp help;
  help.SetRPCBroker(&broker);
  help.FileNumber = "604";
  help.FieldNumber = ".04";
  const auto item = help.GetHelp();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(help.HelpFlags, "?");
  EXPECT_EQ(item->FileNumber, "604");
  EXPECT_EQ(item->FieldNumber, ".04");
  EXPECT_EQ(item->Text[0], "How the interview was given.");
  EXPECT_GE(item->Text.IndexOf("  4  SELF-ADMINISTERED"), 0);

  help.FieldNumber = "101";
  EXPECT_EQ(help.GetHelp()->Text[0], AnswerFieldFor("101")->question);
  help.FieldNumber = ".99";
  EXPECT_EQ(help.GetHelp(), nullptr);
}

}  // namespace
}  // namespace kestro::dd
