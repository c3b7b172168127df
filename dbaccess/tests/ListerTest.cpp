#include "dbaccess/Lister.h"

#include <gtest/gtest.h>

#include "dbaccess/tests/FakeChannel.h"

namespace dbaccess {
namespace {

using testing::FakeChannel;
using testing::Subs;

TEST(TQDLister, SendsTheProgramListCallOfTheMainWindow) {
  FakeChannel broker;
  TQDLister lister;
  lister.SetRPCBroker(&broker);
  lister.FieldNumbers.Clear();
  lister.DisplayFields.Clear();
  lister.FileNumber = "604.26";
  lister.FieldNumbers.Add("1");
  lister.Screen = "I $P(^(0),U,3)'=0";
  lister.ListerOptions.Include(loQuickList);
  lister.GetList();
  ASSERT_EQ(broker.calls.size(), 1u);
  EXPECT_EQ(broker.calls[0].procedure, "MQR LISTER");
  EXPECT_EQ(broker.calls[0].rpcVersion, "1");
  EXPECT_EQ(broker.LastList(), (Subs{{"\"FILE\"", "604.26"},
                                     {"\"FIELDS\"", "1;"},
                                     {"\"FLAGS\"", "Q"},
                                     {"\"MAX\"", "*"},
                                     {"\"SCREEN\"", "I $P(^(0),U,3)'=0"},
                                     {"\"OPTIONS\"", ""}}));
}

TEST(TQDLister, FlagsAndOptionsFollowTheirLettersInOrder) {
  const struct {
    TSet<TListerFlag> flags;
    TSet<TListerOption> options;
    const char* identifier;
    const char* flagsText;  // nullptr: no FLAGS subscript
    const char* optionsText;
  } cases[] = {
      {{}, {}, "", nullptr, ""},
      {{lfInternal, lfBackwards}, {loPackedResults, loQuickList}, "", "IBPQ", ""},
      {{}, {loReturnWriteIDs}, "X", nullptr, "WID"},
      {{}, {loReturnIXValues}, "", nullptr, "IX"},
      {{}, {loReturnWriteIDs, loReturnIXValues}, "W", nullptr, "WIDIX"},
  };
  for (const auto& c : cases) {
    TQDLister lister;
    lister.FileNumber = "200";
    lister.ListerFlags = c.flags;
    lister.ListerOptions = c.options;
    lister.Identifier = c.identifier;
    lister.Number.clear();
    const RpcCall call = lister.BuildCall();
    std::string flags = "-", options = "-";
    for (const auto& [sub, value] : call.params[0].list) {
      if (sub == "\"FLAGS\"") flags = value;
      if (sub == "\"OPTIONS\"") options = value;
    }
    EXPECT_EQ(flags, c.flagsText ? c.flagsText : "-");
    EXPECT_EQ(options, c.optionsText);
  }
}

TEST(TQDLister, PackedReplyGivesRecordsAndTheContinuationFeedsGetMore) {
  FakeChannel broker;
  TQDLister lister;
  lister.SetRPCBroker(&broker);
  lister.FileNumber = "604.26";
  lister.ListerOptions.Include(loPackedResults);
  broker.Reply({"[Misc]", "X^BETA^15", "[BEGIN_mqDATA]", "12^ALPHA", "15^BETA", "[END_mqDATA]"});
  broker.Reply({"[BEGIN_mqDATA]", "20^GAMMA", "[END_mqDATA]"});
  RecordTarget target;
  lister.GetList(&target);
  EXPECT_TRUE(lister.MoreRecords());
  ASSERT_EQ(lister.RecordList().Count(), 2);
  const TQDRecordObj* first = lister.GetRecord("12");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetField(".01"), nullptr);
  EXPECT_EQ(first->GetField(".01")->ExternalValue, "ALPHA");
  EXPECT_EQ(first->GetField(".01")->IENS(), "12,");
  EXPECT_EQ(target.size(), 2u);
  EXPECT_EQ(target[1].first, "BETA");

  lister.GetMore(&target);
  EXPECT_FALSE(lister.MoreRecords());
  const Subs sent = broker.LastList();
  EXPECT_EQ(sent[sent.size() - 3], (std::pair<std::string, std::string>{"\"FROM\"", "BETA"}));
  EXPECT_EQ(sent[sent.size() - 2], (std::pair<std::string, std::string>{"\"FROM\",\"IEN\"", "15"}));
  EXPECT_EQ(lister.RecordList().Count(), 3);
  EXPECT_EQ(target.size(), 3u);
}

TEST(TQDLister, PackedWriteIdentifiersAndTheInternalFlag) {
  TQDLister lister;
  lister.ListerOptions = {loPackedResults, loReturnWriteIDs};
  lister.ListerFlags.Include(lfInternal);
  lister.FieldNumbers = base::TStringList{".01", "2"};
  lister.DisplayFields = base::TStringList{".01", "2"};
  lister.ParseResults(base::TStringList{"[BEGIN_mqDATA]", "1^A^B^w1^w2", "2^C", "[END_mqDATA]"},
                      nullptr);
  const TQDRecordObj* one = lister.GetRecord("1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->WriteIDs.ToVector(), (std::vector<std::string>{"w1", "w2"}));
  EXPECT_EQ(one->GetField("2")->InternalValue, "B");
  EXPECT_EQ(one->GetField("2")->ExternalValue, "");
  EXPECT_EQ(lister.DisplayText(*one), "A    B");
  EXPECT_EQ(lister.GetRecord("2")->WriteIDs.Count(), 0);  // fewer pieces than fields
  EXPECT_EQ(lister.GetRecord(""), nullptr);
}

TEST(TQDLister, PackedReplyWithoutDataSectionAddsNothing) {
  TQDLister lister;
  lister.ListerOptions.Include(loPackedResults);
  lister.ParseResults(base::TStringList{"[BEGIN_mqERRORS]", "1^0^^^^", "[END_mqERRORS]"}, nullptr);
  EXPECT_EQ(lister.RecordList().Count(), 0);
  lister.ParseResults(base::TStringList{"[Misc]"}, nullptr);  // a continuation cut short
  EXPECT_EQ(lister.RecordList().Count(), 0);
}

TEST(TQDLister, UnpackedReplyLaysValuesOutEntryAfterEntry) {
  TQDLister lister;
  lister.SetIENS("5");
  lister.ListerOptions.Include(loReturnIXValues);
  lister.ParseResults(base::TStringList{"BEGIN_IDVALUES",
                                        ".01;1^2",
                                        "ALPHA",
                                        "a1",
                                        "BETA",
                                        "b1",
                                        "END_IDVALUES",
                                        "BEGIN_IXVALUES",
                                        "1",
                                        "IXA",
                                        "IXB",
                                        "END_IXVALUES",
                                        "BEGIN_IENs",
                                        "12",
                                        "15",
                                        "END_IENs",
                                        "BEGIN_WIDVALUES",
                                        "WID^15^2",
                                        "w1",
                                        "w2",
                                        "junk",
                                        "WID^99^1",
                                        "skipped",
                                        "WID^12^0",
                                        "END_WIDVALUES"},
                      nullptr);
  ASSERT_EQ(lister.RecordList().Count(), 2);
  const TQDRecordObj* first = lister.GetRecord("12");
  const TQDRecordObj* second = lister.GetRecord("15");
  EXPECT_EQ(first->GetField(".01")->ExternalValue, "ALPHA");
  EXPECT_EQ(first->GetField("1")->ExternalValue, "a1");
  EXPECT_EQ(first->GetField("1")->IENS(), "12,5,");
  EXPECT_EQ(second->GetField(".01")->ExternalValue, "BETA");
  EXPECT_EQ(first->IndexValues.ToVector(), std::vector<std::string>{"IXA"});
  EXPECT_EQ(second->IndexValues.ToVector(), std::vector<std::string>{"IXB"});
  EXPECT_EQ(second->WriteIDs.ToVector(), (std::vector<std::string>{"w1", "w2"}));
  EXPECT_EQ(first->WriteIDs.Count(), 0);
}

TEST(TQDLister, UnpackedRepeatedNumbersShareOneFieldAndRepeatedEntriesOneSetOfWriteIds) {
  TQDLister lister;
  // Field .01 twice, an empty number, and a value past the listed numbers.
  lister.ParseResults(base::TStringList{"BEGIN_IDVALUES", ".01;;.01^4", "A", "e1", "B", "e2",
                                        "END_IDVALUES", "BEGIN_IENs", "7", "7", "END_IENs",
                                        "BEGIN_WIDVALUES", "WID^7^1", "w", "END_WIDVALUES"},
                      nullptr);
  ASSERT_EQ(lister.RecordList().Count(), 2);
  const auto* first = static_cast<const TQDRecordObj*>(lister.RecordList().Objects(0));
  const auto* second = static_cast<const TQDRecordObj*>(lister.RecordList().Objects(1));
  EXPECT_EQ(first->Fields.ToVector(), (std::vector<std::string>{".01", "", ""}));
  EXPECT_EQ(first->GetField(".01")->ExternalValue, "B");
  EXPECT_EQ(first->GetField(".01")->IENS(), "7,");
  EXPECT_EQ(static_cast<const TQDFieldObj*>(first->Fields.Objects(1))->ExternalValue, "e1");
  EXPECT_EQ(static_cast<const TQDFieldObj*>(first->Fields.Objects(2))->ExternalValue, "e2");
  EXPECT_EQ(second->Fields.Count(), 0);  // the section ends before its values
  // The write identifiers go to the first entry of the number only.
  EXPECT_EQ(first->WriteIDs.ToVector(), std::vector<std::string>{"w"});
  EXPECT_EQ(second->WriteIDs.Count(), 0);
}

TEST(TQDLister, UnpackedCountsPastTheEndStopAtTheSectionAndNeverOverflow) {
  TQDLister lister;
  lister.ParseResults(base::TStringList{"BEGIN_IDVALUES", ".01^2147483647", "A", "END_IDVALUES",
                                        "BEGIN_IENs", "1", "2", "3"},
                      nullptr);
  ASSERT_EQ(lister.RecordList().Count(), 3);
  EXPECT_EQ(lister.GetRecord("1")->GetField(".01")->ExternalValue, "A");
  EXPECT_EQ(lister.GetRecord("3")->Fields.Count(), 0);
}

TEST(TQDLister, CopySettingsTakesTheContinuationAndTheBroker) {
  FakeChannel broker;
  TQDLister source;
  source.SetRPCBroker(&broker);
  source.FileNumber = "200";
  source.SetIENS("3");
  source.ListerOptions.Include(loPackedResults);
  source.ParseResults(base::TStringList{"[Misc]", "x^SMITH^42", "[BEGIN_mqDATA]"}, nullptr);
  TQDLister copy;
  copy.CopySettings(source);
  EXPECT_EQ(copy.RPCBroker(), &broker);
  EXPECT_EQ(copy.IENS(), "3,");
  EXPECT_EQ(copy.NextFromValues().ToVector(), std::vector<std::string>{"SMITH"});
  EXPECT_EQ(copy.NextFromIEN(), "42");
  copy.GetMore();
  const Subs sent = broker.LastList();
  EXPECT_EQ(testing::Sent(sent, "\"IENS\""), "3,");
  EXPECT_EQ(testing::Sent(sent, "\"FROM\""), "SMITH");
  EXPECT_EQ(testing::Sent(sent, "\"FROM\",\"IEN\""), "42");
  EXPECT_EQ(testing::Sent(sent, "\"FLAGS\""), "P");
}

}  // namespace
}  // namespace dbaccess
