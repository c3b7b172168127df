// The filing of a whole interview through the real broker against kestro-sim on 127.0.0.1:
// every outcome the server takes part in, with the answers of the interview's own table, each
// with the validations one at a time and sent at once.
#include <gtest/gtest.h>

#include <map>

#include "base/Piece.h"
#include "broker/tests/RealNetPorts.h"
#include "dbaccess/BrokerChannel.h"
#include "dbaccess/Gets.h"
#include "kestro/dd/AnswerFields.h"
#include "kestro/testing/ServerProcess.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"
#include "session/PELTOFile.h"
#include "session/fake/FakeSessionDialogs.h"
#include "session/fake/FakeStatusView.h"
#include "session/tests/ResultAnswers.h"
#include "testbed/relay/LatencyRelay.h"

namespace session {
namespace {

using testing::Joined;
using testing::ResultLines;

constexpr const char* kExchange = "C:\\PELTO\\KestroInput.txt";
constexpr const char* kValErrors = "C:\\PELTO\\ValErrors.txt";
constexpr const char* kSetAside = "C:\\PELTO\\KestroInput-20240305-140709.rejected.txt";

// A progress window that runs a step of the test when the bar reaches a position.
class SteppingStatus : public fake::FakeStatusView {
 public:
  SteppingStatus() : FakeStatusView(std::make_shared<fake::StatusState>()) {}
  void SetBarPosition(int position) override {
    FakeStatusView::SetBarPosition(position);
    last = position;
    if (position == at && step) step();
  }
  int at = -1;
  int last = 0;
  std::function<void()> step;
};

class KestroSimFilingTest : public ::testing::TestWithParam<bool>,
                            protected broker::testing::RealNetPorts {
 protected:
  void SetUp() override {
    broker.SetServer(server.Host());
    broker.ListenerPort = server.Port();
    broker.SetConnected(true);
    broker.PipelineValidation = GetParam();
  }
  void File(const std::vector<std::string>& lines) {
    files.Put(kExchange, Joined(lines));
    files.Put("C:\\PELTO\\clients.txt", "x");
    FilingContext c{broker, channel, validator, filer, dialogs, &progress, [this] { ++closes; }};
    file.FileResults(c);
  }
  // The record the filing created: the validator was last set up for it.
  std::string Record() const { return validator.IENS(); }
  // Field values of an entry of file 604 in their internal form; nothing when it does not exist.
  std::optional<std::map<std::string, std::string>> Stored(const std::string& record) {
    dbaccess::TQDGets gets;
    gets.SetRPCBroker(&channel);
    gets.FieldNumbers.Clear();
    gets.FileNumber = "604";
    for (const auto& f : kestro::dd::AnswerFields()) gets.AddField(f.field);
    gets.SetIENS(record);
    gets.GetData();
    if (!gets.ErrorList().empty()) return std::nullopt;
    std::map<std::string, std::string> values;
    for (const auto& f : kestro::dd::AnswerFields()) {
      const dbaccess::TQDFieldObj* v = gets.GetField(f.field);
      values[f.field] = v == nullptr ? "<none>" : v->InternalValue;
    }
    return values;
  }
  // What the server makes of each answer, asked one by one.
  std::map<std::string, std::string> InternalForms(const std::vector<std::string>& lines,
                                                   const std::string& record) {
    dbaccess::TQDValidator v;
    v.SetRPCBroker(&channel);
    std::map<std::string, std::string> forms;
    for (size_t i = 1; i < lines.size(); ++i) {
      const std::string field = base::Piece(lines[i], "^", 2);
      v.SetUp("604", record, field, base::Piece(lines[i], "^", 3));
      forms[field] = v.Validate() ? v.Response[0] : "<refused>";
    }
    return forms;
  }

  kestro::testing::ServerProcess server;
  broker::TRPCBroker broker{process, "RPCBroker1"};
  dbaccess::BrokerChannel channel{broker};
  dbaccess::TQDValidator validator;
  dbaccess::TQDFiler filer;
  platform::fake::FakeFiles files;
  platform::fake::FakeClock clock;
  platform::fake::FakeLocale locale;
  TPELTOSession session{files, "C:\\PELTO\\"};
  TPELTOFile file{session, files, clock, locale};
  fake::FakeSessionDialogs dialogs;
  SteppingStatus progress;
  int closes = 0;
};

TEST_P(KestroSimFilingTest, AllAcceptedTheRecordHoldsExactlyTheValuesSent) {
  const auto lines = ResultLines(server.Host());
  File(lines);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(files.Paths().empty());  // exchange file and clients.txt removed, no ValErrors
  const auto stored = Stored(Record());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, InternalForms(lines, Record()));
  EXPECT_EQ(stored->at(".05"), "20240305");
}

TEST_P(KestroSimFilingTest, ARefusalAtTheThirdLineDeletesTheRecordAndKeepsTheAnswers) {
  const auto lines = ResultLines(server.Host(), {{3, "INTRCODE^.81^`999999"}});
  File(lines);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "Invalid data in record. Record deleted.\r\nThe patient's "
            "answers were kept in " +
                std::string(kSetAside) + ".");
  EXPECT_EQ(Stored(Record()), std::nullopt);
  EXPECT_EQ(files.Contents(kSetAside), Joined(lines));
  EXPECT_EQ(files.Contents(kValErrors), "INTRCODE^.81^`999999\r\n");
  EXPECT_FALSE(files.Exists("C:\\PELTO\\clients.txt"));
}

TEST_P(KestroSimFilingTest, LaterRefusalsAreFiledEmptyOrAsX) {
  const auto& table = kestro::dd::AnswerFields();
  const std::string line100 = table[99].label + "^" + table[99].field + "^ NOT AN ANSWER ";
  // Line 8 takes the end time here, and line 10 the answer of line 8, so each field is filed once.
  const auto lines =
      ResultLines(server.Host(), {{8, "ENDTIME^.17^2500"}, {10, "SPECIAL^.11^n"}, {100, line100}});
  File(lines);
  EXPECT_TRUE(dialogs.shown.empty());
  const auto stored = Stored(Record());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->at(".17"), "");
  EXPECT_EQ(stored->at(table[99].field), "X");
  EXPECT_EQ(stored->at(".11"), "0");
  EXPECT_EQ(files.Contents(kValErrors), "ENDTIME^.17^2500\r\n" + table[99].label + "^" +
                                            table[99].field + "^NOT AN ANSWER\r\n");
  EXPECT_FALSE(files.Exists(kExchange));
}

TEST_P(KestroSimFilingTest, WrongLengthOrAnotherServerCreateNoRecord) {
  for (const int count : {216, 218}) {
    auto lines = ResultLines(server.Host());
    lines.resize(static_cast<size_t>(count), "EXTRA^101^2");
    files = platform::fake::FakeFiles();
    File(lines);
    EXPECT_EQ(files.Contents(kSetAside), Joined(lines)) << count;
  }
  File(ResultLines("kestro.elsewhere"));
  EXPECT_TRUE(files.Exists(kExchange));
  EXPECT_EQ(closes, 3);
  EXPECT_NE(server.Log().find("NQP CREATE CONTEXT"), std::string::npos);  // calls are logged
  EXPECT_EQ(server.Log().find("JVAPI NEW PEL"), std::string::npos);
}

TEST_P(KestroSimFilingTest, WithoutARecordNumberTheAnswersStay) {
  server.SetFaults({"JVAPI NEW PEL: reply [ERROR]\\nNo interview numbers left"});
  File(ResultLines(server.Host()));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, fake::FakeSessionDialogs::Kind::Error);
  EXPECT_TRUE(files.Exists(kExchange));
  EXPECT_EQ(server.Log().find("MQR VALIDATOR"), std::string::npos);
}

TEST_P(KestroSimFilingTest, ALostConnectionKeepsTheAnswersAndTheProblemsAndFilesNothing) {
  server.SetFaults({"MQR VALIDATOR: after 49 times 1 close"});
  const auto lines = ResultLines(server.Host(), {{2, "INTDATE^.05^NOT A DATE"}});
  try {
    File(lines);
    FAIL();
  } catch (const broker::EBrokerError& e) {
    // The server closes with requests of the pipeline unread, which the system turns into a
    // reset: the read fails with that code instead of finding the end of the stream.
    EXPECT_TRUE(e.Action() == "connection lost" || (e.Action() == "recv" && e.Code() == 10054))
        << e.Message();
  }
  EXPECT_FALSE(broker.Connected());
  EXPECT_EQ(files.Contents(kExchange), Joined(lines));
  EXPECT_EQ(files.Contents(kValErrors), "INTDATE^.05^NOT A DATE\r\n");
  EXPECT_EQ(server.Log().find("MQR FILER"), std::string::npos);
  const std::string record = Record();
  server.SetFaults({});
  broker.SetConnected(true);
  ASSERT_TRUE(broker.CreateContext("QM BROKER1"));
  const auto stored = Stored(record);
  ASSERT_TRUE(stored.has_value());  // the record is there, and empty
  for (const auto& [field, value] : *stored) EXPECT_EQ(value, "") << field;
}

TEST_P(KestroSimFilingTest, AServerErrorEndsTheFilingAndLaterCallsGetTheirOwnAnswers) {
  server.SetFaults({"MQR VALIDATOR: after 99 times 1 server-error Out of service"});
  const auto lines = ResultLines(server.Host(), {{2, "INTDATE^.05^NOT A DATE"}});
  try {
    File(lines);
    FAIL();
  } catch (const broker::EBrokerError& e) {
    EXPECT_EQ(e.Code(), 20002);
    EXPECT_EQ(e.Action(), "Out of service");
  }
  EXPECT_TRUE(broker.Connected());
  EXPECT_EQ(progress.last, 99);
  EXPECT_EQ(files.Contents(kExchange), Joined(lines));
  EXPECT_EQ(files.Contents(kValErrors), "INTDATE^.05^NOT A DATE\r\n");
  // Whatever was still on its way for the filing is not taken for these answers.
  const std::string record = Record();
  EXPECT_TRUE(broker.CreateContext("QM BROKER1"));
  const auto stored = Stored(record);
  ASSERT_TRUE(stored.has_value());
  for (const auto& [field, value] : *stored) EXPECT_EQ(value, "") << field;
}

// Through a slow link, one way after the other (the parameter's way first): the records are
// the same.
TEST_P(KestroSimFilingTest, ThroughASlowLinkTheRecordIsTheSameEitherWay) {
  broker.SetConnected(false);
  testbed::LatencyRelay relay(server.Port(), std::chrono::milliseconds(2));
  broker.ListenerPort = relay.Port();
  const auto lines = ResultLines(
      server.Host(), {{100, "X^" + kestro::dd::AnswerFields()[99].field + "^ NOT AN ANSWER "}});
  std::vector<std::string> records;
  for (const bool pipelined : {GetParam(), !GetParam()}) {
    broker.SetConnected(true);
    broker.PipelineValidation = pipelined;
    File(lines);
    EXPECT_TRUE(dialogs.shown.empty());
    records.push_back(Record());
  }
  ASSERT_NE(records[0], records[1]);
  const auto first = Stored(records[0]);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->at(kestro::dd::AnswerFields()[99].field), "X");
  EXPECT_EQ(first, Stored(records[1]));
  broker.SetConnected(false);
}

INSTANTIATE_TEST_SUITE_P(Validations, KestroSimFilingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Pipelined" : "OneByOne";
                         });

}  // namespace
}  // namespace session
