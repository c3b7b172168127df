#include "dbaccess/Filer.h"

#include <gtest/gtest.h>

#include "dbaccess/Exceptions.h"
#include "dbaccess/Validator.h"
#include "dbaccess/tests/FakeChannel.h"
#include "dbaccess/tests/TestControl.h"

namespace dbaccess {
namespace {

using testing::FakeChannel;
using testing::Subs;
using testing::TestControl;

TEST(TQDValidator, SetUpKeepsTheIensAsGivenAndAcceptsByTheInternalForm) {
  FakeChannel broker;
  TQDValidator validator;
  validator.SetRPCBroker(&broker);
  validator.SetUp("604", "1234", ".02", "5");
  broker.Reply({"junk before", "[Data]", "5", "FIVE"});
  EXPECT_TRUE(validator.Validate());
  EXPECT_EQ(
      broker.LastList(),
      (Subs{{"\"FILE\"", "604"}, {"\"IENS\"", "1234"}, {"\"FIELD\"", ".02"}, {"\"VALUE\"", "5"}}));
  EXPECT_EQ(validator.Response.ToVector(), (std::vector<std::string>{"5", "FIVE"}));

  validator.SetUp("604", "1234,", ".05", "");
  broker.Reply(
      {"[Data]", "^", "[BEGIN_mqERRORS]", "701^1^604^1234,^.05^", "Not a date.", "[END_mqERRORS]"});
  EXPECT_FALSE(validator.Validate());
  EXPECT_EQ(broker.LastList()[3], (std::pair<std::string, std::string>{"\"VALUE\"", ""}));
  EXPECT_EQ(validator.Response.ToVector(), std::vector<std::string>{"^"});
  ASSERT_EQ(validator.ErrorList().size(), 1u);

  broker.Reply({"no data line at all"});
  EXPECT_FALSE(validator.Validate());  // refused, never read past the end

  validator.SetIENS("77");
  EXPECT_EQ(validator.IENS(), "77,");
}

TEST(TQDFiler, NumbersTheLinesInOrderSkippingValuesWithoutAFile) {
  FakeChannel broker;
  TQDFiler filer;
  filer.SetRPCBroker(&broker);
  filer.AddValue("604", "1234", ".02", "5");
  filer.AddValue("", "1234", ".03", "lost");
  filer.AddValue("604", "1234,", "1", "Y");
  filer.AddValue("604", "1234,", "1", "again");
  broker.Reply({});
  EXPECT_TRUE(filer.FileValues());
  const RpcCall& call = broker.calls.back();
  EXPECT_EQ(call.procedure, "MQR FILER");
  ASSERT_EQ(call.params.size(), 3u);
  EXPECT_EQ(call.params[0].value, "EDIT");
  EXPECT_EQ(call.params[0].kind, RpcParamKind::Literal);
  EXPECT_EQ(call.params[1].list,
            (Subs{{"1", "604^.02^1234,^5"}, {"2", "604^1^1234,^Y"}, {"3", "604^1^1234,^again"}}));
  EXPECT_EQ(call.params[2].value, "");
  EXPECT_FALSE(filer.HasPending());
}

TEST(TQDFiler, ANewEntryMakesTheCallAnAddAndItsNumberComesBack) {
  FakeChannel broker;
  TQDFiler filer;
  filer.SetRPCBroker(&broker);
  filer.FilerFlags.Include(ffLock);
  filer.AddValue("604", "1,", ".01", "x");
  filer.AddValue("604", "+1,", ".02", "y");
  filer.SpecifyIEN("+1", "900");
  broker.Reply({"[Data]", "1^5678"});
  EXPECT_TRUE(filer.FileValues());
  const RpcCall& call = broker.calls.back();
  EXPECT_EQ(call.params[0].value, "ADD");
  EXPECT_EQ(call.params[2].value, "");  // no lock for additions
  EXPECT_EQ(call.params[1].list.back(),
            (std::pair<std::string, std::string>{"\"IENs\",\"1\"", "900"}));
  EXPECT_EQ(filer.NewIEN("1"), "5678");
  EXPECT_EQ(filer.NewIEN("2"), "");
}

TEST(TQDFiler, LockOnlyForEditsAndNothingSentWhenNothingIsPending) {
  FakeChannel broker;
  TQDFiler filer;
  filer.SetRPCBroker(&broker);
  EXPECT_TRUE(filer.FileValues());
  EXPECT_TRUE(broker.calls.empty());
  filer.FilerOptions.Include(foNotEditable);
  filer.AddValue("604", "1", ".01", "x");
  EXPECT_TRUE(filer.FileValues());
  EXPECT_TRUE(broker.calls.empty());
  filer.FilerOptions.Exclude(foNotEditable);
  filer.FilerFlags.Include(ffLock);
  broker.Reply({"[BEGIN_mqERRORS]", "110^1^604^1,^.01^", "Locked.", "[END_mqERRORS]"});
  EXPECT_FALSE(filer.FileValues());
  EXPECT_EQ(broker.calls.back().params[2].value, "K");
  EXPECT_EQ(filer.ErrorList().size(), 1u);
  EXPECT_FALSE(filer.HasPending());  // cleared whatever the outcome
}

TEST(TQDFiler, ABrokerFailureKeepsThePendingValues) {
  FakeChannel broker;
  TQDFiler filer;
  filer.SetRPCBroker(&broker);
  filer.AddValue("604", "1", ".01", "x");
  broker.failNext = true;
  EXPECT_THROW(filer.FileValues(), std::runtime_error);
  EXPECT_TRUE(filer.HasPending());
}

TEST(TQDFiler, ChangedControlsComeFirstWithTheWordProcessingForm) {
  FakeChannel broker;
  TQDFiler filer;
  filer.SetRPCBroker(&broker);
  TestControl memo("3"), empty("4"), edit(".05");
  for (TestControl* c : {&memo, &empty, &edit}) {
    c->file = "604";
    c->iens = "12";
    filer.RegisterControl(c);
  }
  memo.multiLine = empty.multiLine = true;
  memo.lines = base::TStringList{"first", "second"};
  edit.value = "3240305";
  filer.AddChangedControl(&memo);
  filer.AddChangedControl(&empty);
  filer.AddChangedControl(&edit);
  filer.AddChangedControl(&memo);
  filer.AddValue("604", "12", ".02", "5");
  filer.ActiveControl = [&] { return &edit; };
  broker.Reply({});
  EXPECT_TRUE(filer.FileValues());
  EXPECT_EQ(edit.commits, 1);
  EXPECT_EQ(broker.calls.back().params[1].list, (Subs{{"1", "604^3^12,^MQRROOT(1)"},
                                                      {"1,1", "first"},
                                                      {"1,2", "second"},
                                                      {"2", "604^4^12,^MQRROOT(2)"},
                                                      {"2,1", ""},
                                                      {"3", "604^.05^12,^3240305"},
                                                      {"4", "604^.02^12,^5"}}));
}

TEST(TQDFiler, ProblemListNamesControlsMissingARequiredValue) {
  TQDFiler filer;
  TestControl named("1"), unnamed("2"), fine("3");
  named.required = unnamed.required = fine.required = true;
  named.name = std::string(60, 'N');
  fine.value = "ok";
  for (TestControl* c : {&named, &unnamed, &fine}) filer.RegisterControl(c);
  filer.AddChangedControl(&unnamed);
  EXPECT_TRUE(filer.FindProblems());
  ASSERT_EQ(filer.ProblemList().size(), 2u);
  EXPECT_EQ(filer.ProblemList()[0].first, "<<<none defined>>");
  EXPECT_EQ(filer.ProblemList()[1].first, std::string(50, 'N'));
  named.value = unnamed.value = "x";
  EXPECT_FALSE(filer.FindProblems());
}

TEST(DeleteEntry, ChecksItsArgumentsAndAnswersByTheReplyText) {
  FakeChannel broker;
  try {
    DeleteEntry(nullptr, "604", "1,");
    ADD_FAILURE();
  } catch (const ENoBrokerLink& e) {
    EXPECT_EQ(e.Message(), "No Broker link associated with the Deleter Call");
  }
  EXPECT_THROW(DeleteEntry(&broker, "604", ""), ENullParam);
  EXPECT_THROW(DeleteEntry(&broker, "", "1,"), ENullParam);
  broker.Reply({"1"});
  EXPECT_TRUE(DeleteEntry(&broker, "604", "12,"));
  EXPECT_EQ(broker.calls.back().procedure, "MQR DELETE ENTRY");
  EXPECT_EQ(broker.LastList(), (Subs{{"\"FILE\"", "604"}, {"\"IENS\"", "12,"}}));
  EXPECT_EQ(broker.calls.back().rpcVersion, "");
  broker.Reply({"0"});
  EXPECT_FALSE(DeleteEntry(&broker, "604", "12,"));
  broker.Reply({"1", "[BEGIN_mqERRORS]"});
  EXPECT_FALSE(DeleteEntry(&broker, "604", "12,"));
  EXPECT_EQ(broker.prepared, 0);
}

}  // namespace
}  // namespace dbaccess
