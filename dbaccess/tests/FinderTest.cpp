#include "dbaccess/Finder.h"

#include <gtest/gtest.h>

#include "dbaccess/tests/FakeChannel.h"

namespace dbaccess {
namespace {

using testing::FakeChannel;
using testing::Subs;

TEST(TQDFinder, SendsItsSubscriptsInOrderAndReadsTheUnpackedReply) {
  FakeChannel broker;
  TQDFinder finder;
  finder.SetRPCBroker(&broker);
  finder.FileNumber = "200";
  finder.Value = "SMITH";
  finder.FinderFlags = {fnfAllowNumeric, fnfXactMatch};
  finder.Identifier = "W X";
  finder.FinderOptions.Include(foReturnWriteIDs);
  broker.Reply({"[Misc]", "ignored", "BEGIN_IDVALUES", ".01^1", "SMITH,ANN", "SMITH,BOB",
                "END_IDVALUES", "BEGIN_IENs", "7", "9", "END_IENs", "BEGIN_WIDVALUES", "WID^9^1",
                "NURSE", "END_WIDVALUES"});
  RecordTarget target;
  finder.Find(&target);
  EXPECT_EQ(broker.LastList(), (Subs{{"\"FILE\"", "200"},
                                     {"\"FIELDS\"", ".01;"},
                                     {"\"VALUE\"", "SMITH"},
                                     {"\"FLAGS\"", "AX"},
                                     {"\"ID\"", "W X"},
                                     {"\"OPTIONS\"", "WID"},
                                     {"\"MAX\"", "*"}}));
  EXPECT_TRUE(finder.MoreRecords());
  ASSERT_EQ(finder.RecordList().Count(), 2);
  EXPECT_EQ(finder.GetRecord("9")->GetField(".01")->ExternalValue, "SMITH,BOB");
  EXPECT_EQ(finder.GetRecord("9")->WriteIDs.ToVector(), std::vector<std::string>{"NURSE"});
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(target[0].first, "SMITH,ANN");
}

TEST(TQDFindOne, ReturnsLineZeroAndSendsRecallAsOption) {
  FakeChannel broker;
  TQDFindOne one;
  one.SetRPCBroker(&broker);
  one.FileNumber = "200";
  one.Value = "SMITH,ANN";
  one.FindOneOptions.Include(foRecall);
  one.SetIENS("1");
  broker.Reply({"7", "[BEGIN_mqERRORS]", "1^0^^^^", "[END_mqERRORS]"});
  EXPECT_EQ(one.Find(), "7");
  EXPECT_EQ(broker.LastList(), (Subs{{"\"FILE\"", "200"},
                                     {"\"VALUE\"", "SMITH,ANN"},
                                     {"\"IENS\"", "1,"},
                                     {"\"OPTIONS\"", "R"}}));
  EXPECT_EQ(one.ErrorList().size(), 1u);
  broker.failNext = true;
  EXPECT_THROW(one.Find(), std::runtime_error);
  broker.Reply({});
  EXPECT_EQ(one.Find(), "");
}

struct Panel : CaptionPanel {
  void SetCaption(const std::string& caption) override { this->caption = caption; }
  std::string caption = "untouched";
};

TEST(TQDHelp, AsksWithTheDefaultFlagAndKeepsTheLastItem) {
  FakeChannel broker;
  TQDHelp help;
  help.SetRPCBroker(&broker);
  help.FileNumber = "604";
  help.FieldNumber = ".05";
  Panel panel;
  help.DisplayPanel = &panel;
  broker.Reply({"[BEGIN_mqHELP]", "604^.05^?^1", "First item.", "604^.05^?^2", "Second item.",
                "More.", "[END_mqHELP]"});
  help.ShowHelp();
  EXPECT_EQ(broker.LastList(),
            (Subs{{"\"FILE\"", "604"}, {"\"FIELD\"", ".05"}, {"\"FLAGS\"", "?"}}));
  EXPECT_EQ(help.HelpFlags, "?");
  ASSERT_NE(help.Current(), nullptr);
  EXPECT_EQ(panel.caption, "Second item.");
  EXPECT_TRUE(help.ErrorList().empty());
  EXPECT_TRUE(help.HelpList().empty());

  broker.Reply({"[BEGIN_mqHELP]", "[END_mqHELP]"});
  EXPECT_EQ(help.GetHelp(), nullptr);
}

}  // namespace
}  // namespace dbaccess
