#include "dbaccess/Access.h"

#include <gtest/gtest.h>

#include "dbaccess/Exceptions.h"
#include "dbaccess/Gets.h"
#include "dbaccess/Validator.h"
#include "dbaccess/tests/FakeChannel.h"

namespace dbaccess {
namespace {

using testing::FakeChannel;

struct RecordingWindows : MessageWindows {
  void ShowError(const TQDErrorObj& error, bool helpVisible, const HelpObjects& help) override {
    shown.push_back(error.ErrorNumber + (helpVisible ? "+help" : "") + ":" +
                    std::to_string(help.size()));
  }
  void ShowHelp(const TQDHelpObj& help) override { shown.push_back("help " + help.FieldNumber); }
  std::vector<std::string> shown;
};

TEST(TQDAccess, WithoutABrokerRaisesTheLinkErrorAndCallsNothing) {
  TQDGets gets("QDGets1");
  gets.FileNumber = "2";
  gets.SetIENS("7");
  try {
    gets.GetData();
    ADD_FAILURE();
  } catch (const ENoBrokerLink& e) {
    EXPECT_EQ(e.Message(),
              "\"QDGets1\" is not associated with a Broker link.\r\nPlease contact developer for "
              "assistance");
  }
}

TEST(TQDAccess, MissingPropertiesNameTheLastEmptyOneInOrder) {
  FakeChannel broker;
  TQDValidator validator("QDValidator1");
  validator.SetRPCBroker(&broker);
  try {
    validator.Validate();
    ADD_FAILURE();
  } catch (const EMissingProp& e) {
    EXPECT_EQ(e.Message(), "QDValidator1 Record Number (IENS) is not initialized");
  }
  validator.SetUp("604", "1,", "", "x");
  try {
    validator.Validate();
    ADD_FAILURE();
  } catch (const EMissingProp& e) {
    EXPECT_EQ(e.Message(), "QDValidator1 Field Number is not initialized");
  }
  EXPECT_TRUE(broker.calls.empty());
  EXPECT_EQ(broker.prepared, 2);  // the broker was readied before the check failed
}

TEST(TQDAccess, HelpIsParsedBeforeErrorsAndGathersOverCallsUntilCleared) {
  FakeChannel broker;
  TQDGets gets;
  gets.SetRPCBroker(&broker);
  gets.FileNumber = "604";
  gets.SetIENS("1");
  broker.Reply({"[BEGIN_mqDATA]", "[END_mqDATA]", "[BEGIN_mqERRORS]", "701^1^604^1,^.05^",
                "Bad date", "[END_mqERRORS]", "[BEGIN_mqHELP]", "604^.05^?^1", "A date.",
                "[END_mqHELP]"});
  broker.Reply({"[BEGIN_mqHELP]", "604^.02^?^0", "[END_mqHELP]"});
  gets.GetData();
  ASSERT_EQ(gets.ErrorList().size(), 1u);
  EXPECT_EQ(gets.HelpList().size(), 1u);
  gets.GetData();
  EXPECT_TRUE(gets.ErrorList().empty());
  EXPECT_EQ(gets.HelpList().size(), 2u);
  gets.ClearErrors();
  EXPECT_TRUE(gets.HelpList().empty());
  EXPECT_TRUE(gets.HasHelp());  // nothing sets it back
}

TEST(TQDAccess, DisplayErrorsShowsEachErrorWithTheHelpButtonOnceHelpWasSeen) {
  RecordingWindows windows;
  SetMessageWindows(&windows);
  FakeChannel broker;
  TQDGets gets;
  gets.SetRPCBroker(&broker);
  gets.FileNumber = "2";
  gets.SetIENS("9");
  broker.Reply(
      {"[BEGIN_mqDATA]", "[BEGIN_mqERRORS]", "601^0^2^9,^^", "602^0^2^9,^^", "[END_mqERRORS]"});
  gets.GetData();
  gets.DisplayErrors();
  broker.Reply(
      {"[BEGIN_mqHELP]", "[END_mqHELP]", "[BEGIN_mqERRORS]", "603^0^^^^", "[END_mqERRORS]"});
  gets.GetData();
  gets.DisplayErrors();
  SetMessageWindows(nullptr);
  EXPECT_EQ(windows.shown, (std::vector<std::string>{"601:0", "602:0", "603+help:0"}));
}

}  // namespace
}  // namespace dbaccess
