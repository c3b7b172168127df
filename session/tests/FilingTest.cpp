// The filing of the interview's answers over a broker whose server is a script: every stop of
// the filing, the refusals and their replacement values, and what happens to the local files.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/Strings.h"
#include "broker/tests/BrokerFixture.h"
#include "dbaccess/BrokerChannel.h"
#include "platform/EventCatalogue.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeEventLog.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"
#include "session/PELTOFile.h"
#include "session/fake/FakeSessionDialogs.h"
#include "session/fake/FakeStatusView.h"
#include "session/tests/FilingDesk.h"

namespace session {
namespace {

using Kind = fake::FakeSessionDialogs::Kind;
constexpr const char* kFolder = "C:\\PELTO\\";
constexpr const char* kExchange = "C:\\PELTO\\KestroInput.txt";
constexpr const char* kValErrors = "C:\\PELTO\\ValErrors.txt";
constexpr const char* kSetAside = "C:\\PELTO\\KestroInput-20240305-140709.rejected.txt";
const std::string kKept = "\r\nThe patient's answers were kept in ";

// The field of value line i: the first lines as the interview repeats them, then questions.
std::string FieldOf(int i) {
  static const char* const first[] = {".02", ".05", ".81", ".09", "2",
                                      ".04", ".07", ".11", ".16", ".17"};
  return i <= 10 ? first[i - 1] : std::to_string(100 + i - 10);
}

std::string Answers(const std::string& server = "127.0.0.1", int lines = 217) {
  std::string text = server + "\r\n";
  for (int i = 1; i < lines; ++i)
    text += "L" + std::to_string(i) + "^" + FieldOf(i) + "^ v" + std::to_string(i) + " \r\n";
  return text;
}

class FilingTest : public broker::testing::BrokerFixture, protected testing::FilingDesk {
 protected:
  FilingTest() {
    server.On("JVAPI NEW PEL", "[DATA]\r\n5678\r\n");
    server.On("MQR VALIDATOR", [this](const broker::testing::DecodedRequest& r) {
      std::string field, value;
      for (const auto& [name, text] : r.params[0].pairs) {
        if (name == "\"FIELD\"") field = text;
        if (name == "\"VALUE\"") value = text;
      }
      ++validated;
      if (validated == hangUpAt) return Answer{"", "", Behaviour::HangUp};
      if (refused.count(field) != 0) {
        const std::string head =
            errorHeads.count(field) != 0 ? errorHeads.at(field) : "701^1^604^5678,";
        return Answer{"[Data]\r\n^\r\n[BEGIN_mqERRORS]\r\n" + head + "^" + field +
                      "^\r\nNot valid.\r\n[END_mqERRORS]\r\n"};
      }
      return Answer{"[Data]\r\nI" + value + "\r\n" + value + "\r\n"};
    });
    server.On("MQR FILER", [this](const broker::testing::DecodedRequest& r) {
      filed = r.params[1].pairs;
      return Answer{filerReply};
    });
    server.On("MQR DELETE ENTRY", [this](const broker::testing::DecodedRequest& r) {
      deleted = r.params[0].pairs;
      return Answer{deleterReply};
    });
    broker.SetServer("127.0.0.1");
    broker.SetConnected(true);
  }

  void File() { FilingDesk::File(channel, broker.Server(), broker.PipelineValidation, &progress); }
  FilingContext Context() {
    return FilingDesk::Context(channel, broker.Server(), broker.PipelineValidation, &progress);
  }
  // How often the server was asked for a procedure since the test began.
  int Calls(const std::string& procedure) const {
    int n = 0;
    for (size_t i = connectedCalls; i < server.procedures.size(); ++i)
      n += server.procedures[i] == procedure ? 1 : 0;
    return n;
  }
  std::string FiledValue(const std::string& field) const {
    for (const auto& [subscript, line] : filed)
      if (line.rfind("604^" + field + "^", 0) == 0) return line.substr(line.rfind('^') + 1);
    return "<not filed>";
  }

  using Answer = broker::testing::FakeServer::Answer;
  using Behaviour = broker::testing::FakeServer::Behaviour;
  broker::TRPCBroker broker{process, "RPCBroker1"};
  dbaccess::BrokerChannel channel{broker};
  fake::FakeStatusView progress{std::make_shared<fake::StatusState>()};
  size_t connectedCalls = server.procedures.size();
  std::set<std::string> refused;  // fields the validator refuses
  // The error's number, file and entry for a refused field, when not a plain invalid value.
  std::map<std::string, std::string> errorHeads;
  int validated = 0;
  int hangUpAt = -1;  // the validator call after which the server hangs up
  std::string filerReply = "[Data]\r\n";
  std::string deleterReply = "1";
  std::vector<std::pair<std::string, std::string>> filed, deleted;
};

TEST_F(FilingTest, AllAcceptedFilesTheInternalFormsAndRemovesTheFiles) {
  files.Put(kExchange, Answers());
  files.Put("C:\\PELTO\\clients.txt", "x");
  File();
  EXPECT_EQ(Calls("JVAPI NEW PEL"), 1);
  EXPECT_EQ(validated, 216);
  EXPECT_EQ(Calls("MQR FILER"), 1);
  EXPECT_EQ(Calls("MQR DELETE ENTRY"), 0);
  ASSERT_EQ(filed.size(), 216u);
  // Trimmed and upper-cased for the validator, filed in the validator's internal form.
  EXPECT_EQ(filed[0], (std::pair<std::string, std::string>{"1", "604^.02^5678,^IV1"}));
  EXPECT_EQ(filed[215].first, "216");
  EXPECT_TRUE(files.Paths().empty());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(closes, 0);
  const fake::StatusState& bar = progress.State();
  EXPECT_EQ(bar.maximum, 217);
  EXPECT_EQ(bar.shows, 1);
  EXPECT_EQ(bar.positions.size(), 216u);
  EXPECT_EQ(bar.positions.back(), 216);
  EXPECT_EQ(file.LineLabel, "L216");
  EXPECT_EQ(file.LineValue, "V216");
  EXPECT_TRUE(file.Problems.Empty());
}

TEST_F(FilingTest, ARefusalAmongTheFirstSevenDeletesTheRecordAndKeepsTheAnswersAside) {
  for (const auto& [reply, message] : std::vector<std::pair<std::string, std::string>>{
           {"1", "Invalid data in record. Record deleted."},
           {"0", "Invalid data in record. Record 5678 could not be deleted on the server."}}) {
    SCOPED_TRACE(reply);
    deleterReply = reply;
    refused = {".81"};
    validated = 0;
    files = platform::fake::FakeFiles();
    files.Put(kExchange, Answers());
    files.Put("C:\\PELTO\\clients.txt", "x");
    dialogs.shown.clear();
    File();
    EXPECT_EQ(validated, 216);  // every line is still validated
    EXPECT_EQ(Calls("MQR FILER"), 0);
    EXPECT_EQ(deleted, (std::vector<std::pair<std::string, std::string>>{{"\"FILE\"", "604"},
                                                                         {"\"IENS\"", "5678,"}}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Message);
    EXPECT_EQ(dialogs.shown[0].text, message + kKept + kSetAside + ".");
    EXPECT_EQ(files.Contents(kSetAside), Answers());
    EXPECT_FALSE(files.Exists(kExchange));
    EXPECT_FALSE(files.Exists("C:\\PELTO\\clients.txt"));
    EXPECT_EQ(files.Contents(kValErrors), "L3^.81^V3\r\n");
    EXPECT_EQ(closes, 0);
    connectedCalls = server.procedures.size();
  }
}

TEST_F(FilingTest, FromTheEighthLineOnARefusedValueIsReplacedAndTheRecordFiled) {
  refused = {".11", ".16", ".17", "190"};
  files.Put(kExchange, Answers());
  File();
  EXPECT_EQ(Calls("MQR FILER"), 1);
  EXPECT_EQ(FiledValue(".11"), "X");  // line 8
  EXPECT_EQ(FiledValue(".16"), "");
  EXPECT_EQ(FiledValue(".17"), "");
  EXPECT_EQ(FiledValue("190"), "X");  // line 100
  EXPECT_EQ(FiledValue("191"), "IV101");
  EXPECT_EQ(files.Contents(kValErrors),
            "L8^.11^V8\r\nL9^.16^V9\r\nL10^.17^V10\r\nL100^190^V100\r\n");
  EXPECT_FALSE(files.Exists(kExchange));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FilingTest, AMissingEntryOtherThanTheRecordItselfIsARefusedValue) {
  // A value that points at an entry that does not exist is refused as any other is; only the
  // record's own entry, gone from the server, stops the filing.
  refused = {"110", "111"};
  errorHeads = {{"110", "601^1^200^77,"}, {"111", "601^1^604^9999,"}};
  files.Put(kExchange, Answers());
  File();
  EXPECT_EQ(Calls("MQR FILER"), 1);
  EXPECT_EQ(FiledValue("110"), "X");
  EXPECT_EQ(FiledValue("111"), "X");
  EXPECT_EQ(files.Contents(kValErrors), "L20^110^V20\r\nL21^111^V21\r\n");
  EXPECT_FALSE(files.Exists(kExchange));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FilingTest, ARefusedFilingCallDeletesTheRecordAndKeepsTheAnswersAside) {
  filerReply = "[BEGIN_mqERRORS]\r\n110^1^604^5678,^.05^\r\nLocked.\r\n[END_mqERRORS]\r\n";
  files.Put(kExchange, Answers());
  File();
  EXPECT_EQ(filer.ErrorList().size(), 1u);
  EXPECT_EQ(Calls("MQR DELETE ENTRY"), 1);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "Invalid data in record. Record deleted." + kKept + kSetAside + ".");
  EXPECT_TRUE(files.Exists(kSetAside));
  EXPECT_FALSE(files.Exists(kValErrors));  // nothing was refused value by value
}

TEST_F(FilingTest, ALineWithoutAFieldNumberIsRefusedWithoutAskingTheServer) {
  std::string text = Answers();
  const std::string line100 = "L100^190^ v100 \r\n";
  text.replace(text.find(line100), line100.size(), "JUNK\r\n");
  files.Put(kExchange, text);
  File();
  EXPECT_EQ(validated, 215);
  EXPECT_EQ(files.Contents(kValErrors), "JUNK^^\r\n");
}

TEST_F(FilingTest, ControlCharactersAreTrimmedAndOneLeftInsideRefusesOnlyItsValue) {
  struct Case {
    const char* name;
    int index;
    std::string value;  // piece 3 as the interview wrote it
    std::string asked;  // what the validator is asked; empty when it is not asked
    bool recordKept;
  };
  const Case cases[] = {
      {"at the ends", 3, "\x01 v3\x1b\t ", "V3", true},
      {"inside, among the first seven", 3,
       "V\x1b"
       "3",
       "", false},
      {"inside, from the eighth on", 100,
       "a\x7f"
       "b",
       "", true},
      {"a tab inside is the answer's own", 100, " a\tb ", "A\tB", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = Answers();
    const std::string line = "L" + std::to_string(c.index) + "^" + FieldOf(c.index) + "^";
    const size_t at = text.find(line) + line.size();
    text.replace(at, text.find("\r\n", at) - at, c.value);
    files = platform::fake::FakeFiles();
    files.Put(kExchange, text);
    validated = 0;
    filed.clear();
    dialogs.shown.clear();
    connectedCalls = server.procedures.size();
    File();
    EXPECT_EQ(validated, c.asked.empty() ? 215 : 216);
    EXPECT_EQ(Calls("MQR FILER"), c.recordKept ? 1 : 0);
    EXPECT_EQ(Calls("MQR DELETE ENTRY"), c.recordKept ? 0 : 1);
    if (!c.asked.empty()) {
      EXPECT_EQ(FiledValue(FieldOf(c.index)), "I" + c.asked);
      EXPECT_FALSE(files.Exists(kValErrors));
    } else {
      const std::string kept = base::UpperCase(base::Trim(c.value));
      EXPECT_EQ(files.Contents(kValErrors), line + kept + "\r\n");
      if (c.recordKept) {
        EXPECT_EQ(FiledValue(FieldOf(c.index)), "X");
      }
      EXPECT_EQ(dialogs.shown.size(), c.recordKept ? 0u : 1u);
    }
    EXPECT_FALSE(files.Exists(kExchange));
  }
}

TEST_F(FilingTest, AFileThatIsNoCompleteRecordIsKeptAsideWithoutAnyServerCall) {
  const std::string incomplete =
      "Error: Incomplete Record in Local File\r\nPlease restart PELTO to clear this error.";
  const std::string unreadable = "Error: Unreadable Record in Local File: ";
  std::string tooLong = Answers();
  tooLong.insert(tooLong.find("L5^"), std::string(1 << 20, 'A') + "\r\n");
  std::string longLine = Answers();
  longLine.insert(longLine.find("L5^") + 3, std::string(1025, 'A'));
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;  // its start
    std::string problem;  // after the time stamp
  };
  const std::vector<Case> cases = {
      {"216 lines", Answers("127.0.0.1", 216), incomplete,
       " Error: Error: Incomplete Record in Local File"},
      {"218 lines", Answers("127.0.0.1", 218), incomplete,
       " Error: Error: Incomplete Record in Local File"},
      {"empty", "", incomplete, " Error: Error: Incomplete Record in Local File"},
      {"a million line breaks", std::string(1000000, '\n'), incomplete,
       " Error: Error: Incomplete Record in Local File"},
      {"NUL bytes", Answers() + std::string(3, '\0'), unreadable + "it holds NUL bytes.",
       " Error: Unreadable Record in Local File (it holds NUL bytes)"},
      {"binary without NUL bytes",
       "\x7f"
       "ELF\x01\x02",
       incomplete, " Error: Error: Incomplete Record in Local File"},
      {"a line of 1025 characters", longLine, unreadable + "line 6 is longer than 1024 characters.",
       " Error: Unreadable Record in Local File (line 6 is longer than 1024 characters)"},
      {"more than 1 MB", tooLong, unreadable + "it could not be opened, or it is larger than 1 MB.",
       " Error: Unreadable Record in Local File (it could not be opened, or it is larger than 1 "
       "MB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files = platform::fake::FakeFiles();
    files.Put(kExchange, c.bytes);
    files.Put("C:\\PELTO\\clients.txt", "x");
    dialogs.shown.clear();
    closes = 0;
    connectedCalls = server.procedures.size();
    File();
    EXPECT_EQ(Calls("JVAPI NEW PEL"), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Message);
    EXPECT_EQ(dialogs.shown[0].text.rfind(c.message, 0), 0u) << dialogs.shown[0].text;
    EXPECT_NE(dialogs.shown[0].text.find(kKept + kSetAside + "."), std::string::npos);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(files.Contents(kSetAside), c.bytes);
    EXPECT_FALSE(files.Exists(kExchange));
    EXPECT_FALSE(files.Exists("C:\\PELTO\\clients.txt"));
    EXPECT_EQ(files.Contents(kValErrors), "3/5/2024 2:07:09 PM" + c.problem + "\r\n");
  }
}

TEST_F(FilingTest, ASecondRejectedFileInTheSameSecondGetsItsOwnName) {
  files.Put(kSetAside, "earlier");
  files.Put(kExchange, "short");
  File();
  EXPECT_EQ(files.Contents(kSetAside), "earlier");
  EXPECT_EQ(files.Contents("C:\\PELTO\\KestroInput-20240305-140709-2.rejected.txt"), "short");
}

TEST_F(FilingTest, AFileThatCannotBeMovedStaysWhereItIs) {
  files.Put(kExchange, "short");
  files.failWrites = true;
  EXPECT_THROW(File(), base::Exception);  // nor can ValErrors.txt be written
  EXPECT_EQ(dialogs.shown.at(0).text,
            std::string("Error: Incomplete Record in Local File\r\nPlease restart PELTO to clear "
                        "this error.") +
                kKept + kExchange + ".");
  EXPECT_EQ(files.Contents(kExchange), "short");
}

TEST_F(FilingTest, ResultsForAnotherServerStayForARunAgainstIt) {
  files.Put(kExchange, Answers("HOST1"));
  files.Put("C:\\PELTO\\clients.txt", "x");
  File();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, Kind::Error);
  EXPECT_EQ(dialogs.shown[0].text,
            "The server destination in the data file and the server to which you \r\nlogged on "
            "don't match.\r\n\r\nPlease restart this program and logon to HOST1");
  EXPECT_FALSE(session.CleanUpAllowed);
  EXPECT_EQ(files.Paths().size(), 2u);
  EXPECT_EQ(Calls("JVAPI NEW PEL"), 0);
  EXPECT_EQ(closes, 1);
}

TEST_F(FilingTest, WithoutARecordNumberTheAnswersStayAndNothingIsValidated) {
  for (const char* reply : {"", "[DATA]\r\n", "[DATA]\r\n\r\n", "[ERROR]\r\n12\r\n"}) {
    SCOPED_TRACE(reply);
    server.On("JVAPI NEW PEL", reply);
    session.CleanUpAllowed = true;
    files.Put(kExchange, Answers());
    dialogs.shown.clear();
    File();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Error);
    EXPECT_EQ(dialogs.shown[0].text,
              "Unable to set New KESTRO record ID. Error saving data to KESTRO . Terminating "
              "\r\nprogram.");
    EXPECT_TRUE(files.Exists(kExchange));
    EXPECT_FALSE(session.CleanUpAllowed);
  }
  EXPECT_EQ(validated, 0);
  EXPECT_FALSE(files.Exists(kValErrors));
}

TEST_F(FilingTest, ALostConnectionKeepsTheAnswersAndSavesTheRefusalsSoFar) {
  refused = {".81"};
  hangUpAt = 20;
  files.Put(kExchange, Answers());
  EXPECT_THROW(File(), broker::EBrokerError);
  EXPECT_EQ(files.Contents(kExchange), Answers());
  EXPECT_EQ(files.Contents(kValErrors), "L3^.81^V3\r\n");
  EXPECT_TRUE(file.Problems.Empty());
  EXPECT_EQ(Calls("MQR FILER"), 0);
  EXPECT_TRUE(dialogs.shown.empty());  // the show sequence shows the error
}

TEST_F(FilingTest, EachOutcomeIsOneEventWithRecordAndFieldNumbersButNoAnswer) {
  namespace events = platform::events;
  struct Case {
    const char* what;
    std::string answers;
    std::set<std::string> refused;
    std::string filerReply;
    int hangUpAt;
    uint16_t code;
    std::vector<std::string> inserts;
  };
  const std::string kept = "KestroInput-20240305-140709.rejected.txt";
  const Case cases[] = {
      {"filed", Answers(), {}, "[Data]\r\n", -1, events::kFiled.code, {"5678", "216"}},
      {"filed with late refusals",
       Answers(),
       {".16", "190"},
       "[Data]\r\n",
       -1,
       events::kFiledWithRefusals.code,
       {"5678", "216", ".16, 190", "ValErrors.txt"}},
      {"an essential answer refused",
       Answers(),
       {".81"},
       "[Data]\r\n",
       -1,
       events::kRecordDeleted.code,
       {"an essential answer was refused", "5678", "was deleted", ".81", "ValErrors.txt", kept}},
      {"the filing refused",
       Answers(),
       {},
       "[BEGIN_mqERRORS]\r\n110^1^604^5678,^.05^\r\nLocked.\r\n[END_mqERRORS]\r\n",
       -1,
       events::kRecordDeleted.code,
       {"the server refused the filing", "5678", "was deleted", "none", "ValErrors.txt", kept}},
      {"incomplete",
       Answers("127.0.0.1", 216),
       {},
       "[Data]\r\n",
       -1,
       events::kIncompleteFile.code,
       {"KestroInput.txt", "216", kept, "ValErrors.txt"}},
      {"another server",
       Answers("HOST1"),
       {},
       "[Data]\r\n",
       -1,
       events::kOtherServer.code,
       {"KestroInput.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::fake::FakeEventLog log;
    for (const std::string& path : files.Paths()) files.Delete(path);
    files.Put(kExchange, c.answers);
    refused = c.refused;
    filerReply = c.filerReply;
    session.CleanUpAllowed = true;
    FilingContext context = Context();
    context.events = &log;
    file.FileResults(context);
    ASSERT_EQ(log.Codes(), std::vector<uint16_t>{c.code});
    EXPECT_EQ(log.events[0].inserts, c.inserts);
  }
}

TEST_F(FilingTest, ALostConnectionIsAnEventWithItsCodeAndWhereTheAnswersStay) {
  hangUpAt = 20;
  files.Put(kExchange, Answers());
  platform::fake::FakeEventLog log;
  FilingContext context = Context();
  context.events = &log;
  EXPECT_THROW(file.FileResults(context), broker::EBrokerError);
  ASSERT_EQ(log.Codes(), std::vector<uint16_t>{platform::events::kFilingBroken.code});
  ASSERT_EQ(log.events[0].inserts.size(), 3u);
  EXPECT_EQ(log.events[0].inserts[2], "KestroInput.txt");
  EXPECT_EQ(log.events[0].text.find(" v"), std::string::npos) << log.events[0].text;
}

}  // namespace
}  // namespace session
