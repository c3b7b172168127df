#include "base/Piece.h"
#include "broker/SignOn.h"

#include <gtest/gtest.h>

#include "broker/CodeRows.h"
#include "broker/tests/BrokerFixture.h"

namespace broker {
namespace {

using testing::BrokerFixture;
using testing::DecodedRequest;
using testing::FakeServer;
using testing::FakeViews;
using testing::Plain;

const char* const kInteractiveSetup = "KESTRO\r\nVOL\r\nUCI\r\n9200\r\n\r\n0\r\n";

class SignOnTest : public BrokerFixture {
 protected:
  SignOnTest() {
    net.hostsByName["KESTRO"] = {"kestro", "192.0.2.1"};
    broker.SetServer("KESTRO");
    server.On("ZDS INTRO MSG", "Welcome to KESTRO\r\nAuthorised users only");
  }
  // Connects; true when signed on, false on "Sign-on was not completed."
  bool Connect() {
    try {
      broker.SetConnected(true);
      return true;
    } catch (const EBrokerError& e) {
      EXPECT_EQ(e.Code(), 20004);
      EXPECT_EQ(e.Message(),
                "Error encountered.\nFunction was: \nError was: Sign-on was not completed.");
      return false;
    }
  }
  void AnswerCodes(std::function<std::string(const std::string&)> answer) {
    server.On("ZDS AV CODE", [answer](const DecodedRequest& r) {
      return FakeServer::Answer{answer(r.params.at(0).value)};
    });
  }
  int Count(const std::string& procedure) const {
    return static_cast<int>(
        std::count(server.procedures.begin(), server.procedures.end(), procedure));
  }

  TRPCBroker broker{process, "RPCBroker1"};
};

TEST_F(SignOnTest, ASilentSetUpShowsNoWindowButStillRunsInfoAndDivisions) {
  broker.SetRemoteProcedure("MINE");
  broker.SetRpcVersion("3");
  broker.SetClearResults(false);
  ASSERT_TRUE(Connect());
  EXPECT_EQ(views.signOnWindowsShown, 0);
  EXPECT_EQ(views.serverInfo, (std::vector<std::string>{"KESTRO", "VOL", "UCI", "9200"}));
  EXPECT_EQ(Count("NQP GET BROKER INFO"), 1);
  EXPECT_EQ(Count("ZDS DIVISION GET"), 1);
  EXPECT_EQ(broker.RemoteProcedure(), "MINE");
  EXPECT_EQ(broker.RpcVersion(), "3");
  EXPECT_FALSE(broker.ClearResults());
  EXPECT_EQ(broker.Results.Count(), 0);
}

TEST_F(SignOnTest, AFiveLineSetUpShowsTheWindowWithTheIntroduction) {
  server.On("ZDS SIGNON SETUP", "KESTRO\r\nVOL\r\nUCI\r\n9200\r\n1\r\n");
  AnswerCodes([](const std::string&) { return "42\r\n0\r\n0\r\n\r\n\r\n0"; });
  views.attempts = {{"DOC1", "PASS1!"}};
  ASSERT_TRUE(Connect());
  EXPECT_EQ(views.signOnWindowsShown, 1);
  EXPECT_EQ(views.intro, (std::vector<std::string>{"Welcome to KESTRO", "Authorised users only"}));
  ASSERT_EQ(server.procedures[2], "ZDS AV CODE");
  EXPECT_EQ(Plain(server.requests[2].params[0].value), "DOC1;PASS1!");
}

TEST_F(SignOnTest, RejectedCodesClearTheFieldsAndAllowAnotherTry) {
  server.On("ZDS SIGNON SETUP", kInteractiveSetup);
  int tries = 0;
  AnswerCodes([&](const std::string&) {
    return ++tries < 3 ? "0\r\n0\r\n0\r\nNot a valid ACCESS CODE/VERIFY CODE pair."
                       : "42\r\n0\r\n0\r\n\r\n\r\n0";
  });
  views.attempts = {{"A", "B"}, {"A", "C"}, {"DOC1", "PASS1"}};
  ASSERT_TRUE(Connect());
  EXPECT_EQ(tries, 3);
  EXPECT_EQ(views.codeClears, 2);
  EXPECT_EQ(views.accessFocus, 2);
  EXPECT_EQ(ui.warnings,
            (std::vector<std::string>(2, "Not a valid ACCESS CODE/VERIFY CODE pair.")));
}

TEST_F(SignOnTest, ARefusalWinsOverEveryOtherLineAndEndsTheSignOn) {
  server.On("ZDS SIGNON SETUP", kInteractiveSetup);
  AnswerCodes([](const std::string&) { return "42\r\n1\r\n1\r\nThis account is disabled."; });
  views.attempts = {{"DOC1", "PASS1"}, {"DOC1", "PASS1"}};
  EXPECT_FALSE(Connect());
  EXPECT_EQ(Count("ZDS AV CODE"), 1);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"This account is disabled."}));
  EXPECT_EQ(views.changeDialogsShown, 0);
  EXPECT_EQ(Count("NQP GET BROKER INFO"), 0);
  EXPECT_EQ(Count("ZDS DIVISION GET"), 1) << "the division step runs in every case";
  EXPECT_EQ(server.farewells, 1);
  EXPECT_FALSE(broker.Connected());
}

TEST_F(SignOnTest, CancelAndAShortReplyEndTheSignOn) {
  server.On("ZDS SIGNON SETUP", kInteractiveSetup);
  views.attempts = {{"", "", true}};
  EXPECT_FALSE(Connect());
  EXPECT_EQ(Count("ZDS AV CODE"), 0);

  AnswerCodes([](const std::string&) { return "42"; });  // lines missing: closes as Cancel
  views.attempts = {{"DOC1", "PASS1"}};
  EXPECT_FALSE(Connect());
  EXPECT_EQ(Count("ZDS AV CODE"), 1);
}

TEST_F(SignOnTest, TheMessageLinesOfASuccessAreShown) {
  server.On("ZDS SIGNON SETUP", kInteractiveSetup);
  AnswerCodes([](const std::string&) {
    return "42\r\n0\r\n0\r\n\r\n\r\n2\r\nGood morning\r\nYou last signed on yesterday\r\nextra";
  });
  views.attempts = {{"DOC1", "PASS1"}};
  ASSERT_TRUE(Connect());
  ASSERT_EQ(views.signOnMessages.size(), 1u);
  EXPECT_EQ(views.signOnMessages[0],
            (std::vector<std::string>{"Good morning", "You last signed on yesterday"}));

  // A count beyond the reply still signs on: the success was marked first.
  broker.SetConnected(false);
  AnswerCodes([](const std::string&) { return "42\r\n0\r\n0\r\n\r\n\r\n3\r\nonly one"; });
  EXPECT_TRUE(Connect());
}

class VerifyChangeTest : public SignOnTest {
 protected:
  VerifyChangeTest() {
    server.On("ZDS SIGNON SETUP", kInteractiveSetup);
    AnswerCodes([](const std::string&) { return "42\r\n0\r\n1\r\n\r\n\r\n0"; });
    server.On("ZDS CVC", [this](const DecodedRequest& r) {
      cvcParam = r.params.at(0).value;
      return FakeServer::Answer{cvcReply};
    });
    server.On("ZDS AV HELP", "Codes have 8 to 20 characters.");
    views.attempts = {{"DOC1", "OLD1"}};
  }
  std::string cvcReply = "0";
  std::string cvcParam;
};

TEST_F(VerifyChangeTest, AForcedChangeSignsOnWhenTheServerTakesTheNewCode) {
  views.changeSteps = {{"new2", "new2", FakeViews::Press::Ok}};
  ASSERT_TRUE(Connect());
  EXPECT_EQ(ui.warnings[0], "You must change your VERIFY CODE at this time.");
  EXPECT_EQ(views.fixedOldCode, "OLD1");
  EXPECT_EQ(Plain(base::Piece(cvcParam, "^", 1)) + "^" + Plain(base::Piece(cvcParam, "^", 2)) +
                "^" + Plain(base::Piece(cvcParam, "^", 3)),
            "OLD1^NEW2^NEW2");
  EXPECT_EQ(ui.messages.back(), "Your VERIFY CODE has been changed");
  EXPECT_EQ(Count("ZDS AV CODE"), 1) << "no second code check follows";
}

TEST_F(VerifyChangeTest, TheSameCodeARefusalAndMismatchesKeepTheDialogOpen) {
  cvcReply = "1\r\nThe code must contain a digit.";
  views.changeSteps = {
      {"OLD1", "OLD1", FakeViews::Press::Ok},  // same as the current one
      {"new2", "NEW2", FakeViews::Press::Ok},  // differs in letter case only: a mismatch
      {"NEW2", "NEW2", FakeViews::Press::Ok},  // the server refuses
      {"", "", FakeViews::Press::Cancel},
  };
  EXPECT_FALSE(Connect());
  EXPECT_EQ(ui.messages, (std::vector<std::string>{
                             "Your VERIFY code was not changed.\rThe new code is the same as "
                             "the current one.\r",
                             "Your VERIFY code was not changed.\rThe confirmation code does not "
                             "match.  Try again.\r",
                             "Your VERIFY code was not changed.\rThe code must contain a digit.\r",
                         }));
  EXPECT_EQ(views.changeEvents,
            (std::vector<std::string>{"clear new", "clear confirm", "focus new", "clear confirm",
                                      "focus confirm", "clear new", "clear confirm", "focus new"}));
  EXPECT_EQ(Count("ZDS CVC"), 1);
}

TEST_F(VerifyChangeTest, TheFourthMismatchInARowEmptiesBothFields) {
  views.changeSteps = {{"A1", "B1", FakeViews::Press::Ok},
                       {"A1", "B2", FakeViews::Press::Ok},
                       {"A1", "B3", FakeViews::Press::Ok},
                       {"A1", "B4", FakeViews::Press::Ok},
                       {"", "", FakeViews::Press::Cancel}};
  EXPECT_FALSE(Connect());
  EXPECT_EQ(ui.messages.back(),
            "Your VERIFY code was not changed.\rThe confirmation code does not match.\r");
  EXPECT_EQ(views.changeEvents.back(), "focus new");

  // Leaving the new-code field after a change starts the count again.
  ui.messages.clear();
  views.changeSteps = {
      {"A1", "B1", FakeViews::Press::Ok}, {"A1", "B2", FakeViews::Press::Ok},
      {"A1", "B3", FakeViews::Press::Ok}, {"A1", "", FakeViews::Press::LeaveNewCode},
      {"A1", "B4", FakeViews::Press::Ok}, {"", "", FakeViews::Press::Cancel}};
  EXPECT_FALSE(Connect());
  EXPECT_EQ(ui.messages.back(),
            "Your VERIFY code was not changed.\rThe confirmation code does not match.  Try "
            "again.\r");
}

TEST_F(VerifyChangeTest, HelpIsFetchedOnce) {
  views.changeSteps = {{"", "", FakeViews::Press::Help},
                       {"", "", FakeViews::Press::Help},
                       {"", "", FakeViews::Press::Cancel}};
  EXPECT_FALSE(Connect());
  EXPECT_EQ(Count("ZDS AV HELP"), 1);
  EXPECT_EQ(
      ui.messages,
      (std::vector<std::string>(
          2, "Enter a new verify code and then confirm it.\r\rCodes have 8 to 20 characters.")));

  // Without an old code the help asks for it first.
  TVCEdit edit(broker);
  views.changeSteps = {{"", "", FakeViews::Press::Help}, {"", "", FakeViews::Press::Cancel}};
  broker.SetConnected(false);
  server.AllowSilentSignOn();
  broker.SetConnected(true);
  EXPECT_FALSE(edit.ChangeVerify(""));
  EXPECT_EQ(ui.messages.back(),
            "Enter your current verify code first.\r\nEnter a new verify code and then confirm "
            "it.\r\rCodes have 8 to 20 characters.");
}

TEST_F(VerifyChangeTest, AnErrorInTheDialogShowsItsClassName) {
  server.On("ZDS CVC",
            "\x18"
            "broken");
  views.changeSteps = {{"NEW2", "NEW2", FakeViews::Press::Ok}};
  EXPECT_FALSE(Connect());
  EXPECT_EQ(ui.warnings.back(), "EBrokerError");
}

class DivisionTest : public SignOnTest {
 protected:
  DivisionTest() {
    server.On("ZDS DIVISION GET", "3\r\n1^Main (Campus)^500\r\n2^Annex^12\r\n3^Clinic^7");
    server.On("ZDS DIVISION SET", [this](const DecodedRequest& r) {
      setCodes.push_back(r.params.at(0).value);
      return FakeServer::Answer{"1"};
    });
  }
  std::vector<std::string> setCodes;
};

TEST_F(DivisionTest, TheChosenDivisionIsSetByItsCode) {
  views.divisionSteps = {{-1, false}, {2, false}};
  ASSERT_TRUE(Connect());
  EXPECT_EQ(views.divisionItems,
            (std::vector<std::string>{"Annex (12)", "Clinic (7)", "Main (Campus) (500)"}));
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"A Division was not selected!"}));
  // The code is what follows the first "(" up to the next ")".
  EXPECT_EQ(setCodes, (std::vector<std::string>{"Campus"}));

  views.divisionSteps = {{0, false}};
  broker.SetConnected(false);
  ASSERT_TRUE(Connect());
  EXPECT_EQ(setCodes.back(), "12");

  // A later sign-on that needs no division sets the earlier choice again.
  broker.SetConnected(false);
  server.On("ZDS DIVISION GET", "0");
  ASSERT_TRUE(Connect());
  EXPECT_EQ(setCodes.back(), "12");
  EXPECT_EQ(views.divisionWindowsShown, 2);
}

TEST_F(DivisionTest, CancelOrANegativeCountEndTheSignOn) {
  views.divisionSteps = {{1, true}};
  EXPECT_FALSE(Connect());
  EXPECT_TRUE(setCodes.empty());

  server.On("ZDS DIVISION GET", "-1");
  EXPECT_FALSE(Connect());

  server.On("ZDS DIVISION GET", "many");
  EXPECT_THROW(broker.SetConnected(true), base::EConvertError);
  EXPECT_FALSE(broker.Connected());
}

}  // namespace
}  // namespace broker
