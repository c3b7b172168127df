#include "dbaccess/Gets.h"

#include <gtest/gtest.h>

#include "dbaccess/tests/FakeChannel.h"
#include "dbaccess/tests/TestControl.h"

namespace dbaccess {
namespace {

using testing::FakeChannel;
using testing::Subs;
using testing::TestControl;

TEST(TQDGets, SendsTheNameLookUpAndTheReplyLineTwoIsTheName) {
  FakeChannel broker;
  TQDGets gets;
  gets.SetRPCBroker(&broker);
  gets.FieldNumbers.Clear();
  gets.FileNumber = "2";
  gets.AddField(".01");
  gets.AddField(".01");
  gets.FieldNumbers.Add("");
  gets.SetIENS("45");
  broker.Reply({"[BEGIN_mqDATA]", "2^45,^.01^B", "TEST,PATIENT", "TEST,PATIENT", "[END_mqDATA]"});
  gets.GetData();
  EXPECT_EQ(broker.LastList(), (Subs{{"\"FILE\"", "2"},
                                     {"\"FIELDS\"", ".01;"},
                                     {"\"IENS\"", "45,"},
                                     {"\"FLAGS\"", "IE"},
                                     {"\"OPTIONS\"", "U"}}));
  EXPECT_EQ(broker.Results()[2], "TEST,PATIENT");
  const TQDFieldObj* name = gets.GetField(".01");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->ExternalValue, "TEST,PATIENT");
  EXPECT_EQ(name->InternalValue, "TEST,PATIENT");
  EXPECT_EQ(name->IENS(), "45,");
}

TEST(TQDGets, FlagsFollowTheSetUnlessAControlIsBound) {
  const struct {
    TSet<TGetsFlag> flags;
    bool bound;
    const char* sent;  // "-": no FLAGS
  } cases[] = {{{gfExternal}, false, "E"},
               {{gfInternal}, false, "I"},
               {{}, false, "-"},
               {{}, true, "IE"},
               {{gfExternal}, true, "IE"}};
  for (const auto& c : cases) {
    TQDGets gets;
    TestControl control(".01");
    gets.FileNumber = "2";
    gets.SetIENS("1");
    gets.GetsFlags = c.flags;
    if (c.bound) gets.RegisterControl(&control, ".01");
    const RpcCall call = gets.BuildCall();
    EXPECT_EQ(testing::Sent(call.params[0].list, "\"FLAGS\""), c.sent);
  }
  TQDGets help;
  help.FileNumber = "2";
  help.SetIENS("1");
  help.GetsOptions.Include(goDDHelp);
  EXPECT_EQ(help.BuildCall().params[0].list.back().second, "U?");
}

TEST(TQDGets, EachHeaderIsReadByItsOwnLetters) {
  TQDGets gets;
  gets.ReadReply(base::TStringList{"[BEGIN_mqDATA]", "604^1,^3^W^3", "line 1", "604^1,^9^E",
                                   "line 3", "604^1,^4^B", "EXT", "INT", "604^1,^5^E", "only ext",
                                   "604^1,^6^I", "only int", "604^1,^7^EI", "e", "i", "604^1,^8^",
                                   "[END_mqDATA]", "604^1,^99^E", "never"});
  ASSERT_EQ(gets.Fields().Count(), 6);
  EXPECT_EQ(gets.GetField("3")->TextLines.ToVector(),
            (std::vector<std::string>{"line 1", "604^1,^9^E", "line 3"}));
  EXPECT_EQ(gets.GetField("4")->TextLines.Count(), 0);
  EXPECT_EQ(gets.GetField("4")->InternalValue, "INT");
  EXPECT_EQ(gets.GetField("5")->ExternalValue, "only ext");
  EXPECT_EQ(gets.GetField("6")->InternalValue, "only int");
  EXPECT_EQ(gets.GetField("7")->InternalValue, "i");
  EXPECT_EQ(gets.GetField("8")->ExternalValue, "");
  EXPECT_EQ(gets.GetField("99"), nullptr);
}

TEST(TQDGets, TruncatedRepliesKeepWhatWasReadAndTheNextCallReplacesFields) {
  TQDGets gets;
  gets.ReadReply(base::TStringList{"[BEGIN_mqDATA]", "1^1,^.01^W^999999", "a", "b"});
  ASSERT_EQ(gets.Fields().Count(), 1);
  EXPECT_EQ(gets.GetField(".01")->TextLines.Count(), 2);
  gets.ReadReply(base::TStringList{"[BEGIN_mqDATA]", "1^2,^.02^B", "only external"});
  ASSERT_EQ(gets.Fields().Count(), 1);
  EXPECT_EQ(gets.GetField(".01"), nullptr);
  EXPECT_EQ(gets.GetField(".02")->ExternalValue, "only external");
  gets.ReadReply(base::TStringList{});
  EXPECT_EQ(gets.Fields().Count(), 0);
  gets.ReadReply(base::TStringList{"[BEGIN_mqDATA]"});
  EXPECT_EQ(gets.Fields().Count(), 0);
}

TEST(TQDGets, BoundControlsAreFilledTheirHelpBoundAndClearedOnRequest) {
  FakeChannel broker;
  TQDGets gets;
  gets.SetRPCBroker(&broker);
  gets.FileNumber = "604";
  gets.SetIENS("3");
  TestControl date(".05"), other("7");
  date.file = other.file = "604";
  gets.RegisterControl(&date, ".05");
  gets.RegisterControl(&other, "7");
  gets.RegisterControl(&date, ".05");
  EXPECT_EQ(gets.FieldNumbers.ToVector(), (std::vector<std::string>{".01", ".05", "7"}));
  gets.GetsOptions.Include(goDDHelp);
  broker.Reply({"[BEGIN_mqDATA]", "604^3,^.05^EI", "MAR 5,2024", "3240305", "[END_mqDATA]",
                "[BEGIN_mqHELP]", "604^.05^?^1", "Enter the date.", "[END_mqHELP]"});
  gets.GetAndFill();
  EXPECT_EQ(date.shownExternal, "MAR 5,2024");
  EXPECT_EQ(date.shownInternal, "3240305");
  ASSERT_NE(date.help, nullptr);
  EXPECT_EQ(date.help->Text.ToVector(), std::vector<std::string>{"Enter the date."});
  EXPECT_EQ(other.shows, 0);  // no field 7 in the reply
  EXPECT_EQ(other.help, nullptr);
  gets.ResetControls("9");
  EXPECT_EQ(date.shownExternal, "");
  EXPECT_EQ(other.shows, 1);
  EXPECT_EQ(date.iens, "9");
  gets.UnregisterControl(&other, "7");
  EXPECT_EQ(gets.FieldNumbers.ToVector(), (std::vector<std::string>{".01", ".05"}));
}

}  // namespace
}  // namespace dbaccess
