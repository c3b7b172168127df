// A filing cut short at each of its steps, then the next start: the records of file 604 on the
// server, the calls the next start made and the files it left. The server is the data
// dictionary of kestro-sim inside the test's process, so records are made, filed and deleted
// for real; a cut is the process ending there, so nothing after it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "base/Exception.h"
#include "kestro/dd/AnswerFields.h"
#include "kestro/dd/tests/Fixture.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"
#include "session/PELTOFile.h"
#include "session/fake/FakeSessionDialogs.h"
#include "session/tests/ResultAnswers.h"

namespace session {
namespace {

constexpr const char* kServer = "KESTRO1";
constexpr const char* kExchange = "C:\\PELTO\\KestroInput.txt";
constexpr const char* kClients = "C:\\PELTO\\clients.txt";
constexpr const char* kJournal = "C:\\PELTO\\KestroInput.journal";
constexpr const char* kValErrors = "C:\\PELTO\\ValErrors.txt";

// The process ends: not an error anything may handle.
struct Killed {};

// Where the first run is cut.
struct Cut {
  enum Kind {
    None,
    BeforeCall,
    AfterCall,
    ServerError,
    AfterJournalStep,
    AtDelete,
    RecordsDeleted,  // someone deletes every record of file 604 on the server before the call
    Refused,         // the server answers the call with a refusal: "0", as the deleter does
  } kind = None;
  std::string what;  // the procedure, the journal's step line, or the file deleted
  int nth = 1;       // which call of that procedure
};

// Files that end the process after the journal records a step, or when a file is deleted.
// Once the process has ended, nothing it still does reaches the disk: the handlers that run
// while the test's stand-in for the end unwinds write nothing.
class CuttingFiles : public platform::fake::FakeFiles {
 public:
  bool WriteReplacing(const std::string& path, const std::string& bytes) override {
    if (ended) return false;
    const bool ok = FakeFiles::WriteReplacing(path, bytes);
    if (cut.kind == Cut::AfterJournalStep && Key(path) == Key(kJournal) &&
        bytes.find("\r\n" + cut.what + "\r\n") != std::string::npos)
      End();
    return ok;
  }
  bool Delete(const std::string& path) override {
    if (ended) return false;
    if (cut.kind == Cut::AtDelete && Key(path) == Key(cut.what)) End();
    return FakeFiles::Delete(path);
  }
  bool Move(const std::string& from, const std::string& to) override {
    return !ended && FakeFiles::Move(from, to);
  }
  [[noreturn]] void End() {
    ended = true;
    throw Killed{};
  }
  // The workstation starts again, with the files as the ended process left them.
  void Restart() {
    cut = Cut{};
    ended = false;
  }
  Cut cut;
  bool ended = false;
};

// The server's calls, cut where the row says: before the server takes the call, or after it
// took it and before its reply reaches the filing, or answered with a server error.
class CuttingChannel : public dbaccess::RpcChannel {
 public:
  CuttingChannel(kestro::dd::Database& db, CuttingFiles& files, Cut cut)
      : db_(db), server_(db), files_(files), cut_(std::move(cut)) {}
  void PrepareForCall() override {}
  const base::TStringList& Call(const dbaccess::RpcCall& call) override {
    procedures.push_back(call.procedure);
    const bool here = call.procedure == cut_.what && ++seen_ == cut_.nth;
    if (here && cut_.kind == Cut::BeforeCall) files_.End();
    if (here && cut_.kind == Cut::ServerError) throw std::runtime_error("M ERROR: <STORE>");
    if (here && cut_.kind == Cut::Refused) {
      refusal_.Clear();
      refusal_.Add("0");
      return refusal_;
    }
    if (here && cut_.kind == Cut::RecordsDeleted) {
      std::vector<int64_t> records;
      db_.WalkByNumber("604", 0, false, false, [&](int64_t ien, const std::string&) {
        records.push_back(ien);
        return true;
      });
      for (const int64_t ien : records) db_.Delete("604", ien);
    }
    const base::TStringList& reply = server_.Call(call);
    if (here && cut_.kind == Cut::AfterCall) files_.End();
    return reply;
  }
  std::string CallForText(const dbaccess::RpcCall& call) override {
    const base::TStringList& lines = Call(call);
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
  }
  const base::TStringList& Results() const override { return server_.Results(); }

  int Calls(const std::string& procedure) const {
    return static_cast<int>(std::count(procedures.begin(), procedures.end(), procedure));
  }
  std::vector<std::string> procedures;

 private:
  kestro::dd::Database& db_;
  kestro::dd::testing::ServerChannel server_;
  CuttingFiles& files_;
  Cut cut_;
  int seen_ = 0;
  base::TStringList refusal_;
};

// One start of the program: its own objects over the files and the server's database.
struct Start {
  Start(CuttingFiles& files, kestro::dd::Database& db, Cut cut)
      : channel(db, files, std::move(cut)),
        session(files, "C:\\PELTO\\"),
        file(session, files, clock, locale) {}
  void File() {
    FilingContext c{channel, kServer, false,   validator,
                    filer,   dialogs, nullptr, [this] { ++closes; }};
    file.FileResults(c);
  }
  CuttingChannel channel;
  platform::fake::FakeClock clock;
  platform::fake::FakeLocale locale;
  dbaccess::TQDValidator validator;
  dbaccess::TQDFiler filer;
  fake::FakeSessionDialogs dialogs;
  int closes = 0;
  TPELTOSession session;
  TPELTOFile file;
};

class FilingRecoveryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { seeded_ = new kestro::dd::testing::SeededDatabase(); }
  static void TearDownTestSuite() {
    delete seeded_;
    seeded_ = nullptr;
  }
  void SetUp() override { db.CopyFrom(seeded_->db); }

  // Every record of file 604 with its stored values, by entry number.
  std::map<int64_t, std::map<std::string, std::string>> Records() {
    std::map<int64_t, std::map<std::string, std::string>> out;
    db.WalkByNumber("604", 0, false, false, [&](int64_t ien, const std::string&) {
      out[ien] = db.Values("604", ien);
      return true;
    });
    return out;
  }
  // A first start over the answers on a fresh server, ended where cut says; the files are then
  // as it left them, for the next start.
  void CutShort(CuttingFiles& files, const Cut& cut) {
    db.CopyFrom(seeded_->db);
    files.Put(kExchange, answers);
    files.cut = cut;
    {
      Start first(files, db, cut);
      EXPECT_THROW(first.File(), Killed);
    }
    files.Restart();
  }
  // What one uninterrupted filing stores, the entry number left out.
  std::map<std::string, std::string> Filed() {
    kestro::dd::Database clean(":memory:");
    clean.CopyFrom(seeded_->db);
    CuttingFiles cleanFiles;
    cleanFiles.Put(kExchange, answers);
    Start run(cleanFiles, clean, Cut{});
    run.File();
    std::map<std::string, std::string> values;
    clean.WalkByNumber("604", 0, false, false, [&](int64_t ien, const std::string&) {
      values = clean.Values("604", ien);
      return false;
    });
    values.erase(".01");
    return values;
  }

  static kestro::dd::testing::SeededDatabase* seeded_;
  kestro::dd::Database db{":memory:"};
  std::string answers = testing::Joined(testing::ResultLines(kServer));
};

kestro::dd::testing::SeededDatabase* FilingRecoveryTest::seeded_ = nullptr;

TEST_F(FilingRecoveryTest, AFilingCutShortAnywhereIsCompletedByTheNextStartExactlyOnce) {
  struct Row {
    const char* name;
    Cut cut;
    int records;        // records of file 604 after the next start
    int emptyRecords;   // of them, records that hold no answers
    int newRecords;     // "JVAPI NEW PEL" calls of the next start
    int validations;    // of the next start
    int filings;        // "MQR FILER" calls of the next start
    bool unknownNoted;  // ValErrors.txt says a record may have been made and not known
  };
  const Row rows[] = {
      {"before JVAPI NEW PEL", {Cut::BeforeCall, "JVAPI NEW PEL"}, 1, 0, 1, 216, 1, true},
      // The one step no journal can cover: the server made the record, and the process ended
      // before its number could be written down. The next start says so in ValErrors.txt.
      {"after its reply, before the number is written down",
       {Cut::AfterCall, "JVAPI NEW PEL"},
       2,
       1,
       1,
       216,
       1,
       true},
      {"after its reply, the number written down",
       {Cut::AfterJournalStep, "STEP=CREATED"},
       1,
       0,
       0,
       216,
       1,
       false},
      {"at validation 1", {Cut::BeforeCall, "MQR VALIDATOR", 1}, 1, 0, 0, 216, 1, false},
      {"at validation 100", {Cut::BeforeCall, "MQR VALIDATOR", 100}, 1, 0, 0, 216, 1, false},
      {"at validation 216", {Cut::AfterCall, "MQR VALIDATOR", 216}, 1, 0, 0, 216, 1, false},
      {"after the filer call was sent", {Cut::BeforeCall, "MQR FILER"}, 1, 0, 0, 216, 1, false},
      {"after the filer's reply", {Cut::AfterCall, "MQR FILER"}, 1, 0, 0, 0, 0, false},
      {"during the clean-up", {Cut::AtDelete, kClients}, 1, 0, 0, 0, 0, false},
      {"a server error at the filing call",
       {Cut::ServerError, "MQR FILER"},
       1,
       0,
       0,
       216,
       1,
       false},
      {"a server error at validation 50",
       {Cut::ServerError, "MQR VALIDATOR", 50},
       1,
       0,
       0,
       216,
       1,
       false},
  };
  const std::map<std::string, std::string> filed = Filed();
  ASSERT_EQ(filed.count(".02"), 1u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    db.CopyFrom(seeded_->db);
    CuttingFiles files;
    files.Put(kExchange, answers);
    files.Put(kClients, "x");
    files.cut = row.cut;
    {
      Start first(files, db, row.cut);
      try {
        first.File();
        ADD_FAILURE() << "the first run was not cut";
      } catch (const Killed&) {
      } catch (const std::runtime_error&) {
        // The server's error: the show sequence shows it, and the program goes on.
      }
    }
    files.Restart();
    Start next(files, db, Cut{});
    next.File();

    int empty = 0;
    int holding = 0;
    for (const auto& [ien, values] : Records()) {
      std::map<std::string, std::string> answersOnly = values;
      answersOnly.erase(".01");
      if (answersOnly.empty()) ++empty;
      if (answersOnly == filed) ++holding;
    }
    EXPECT_EQ(static_cast<int>(Records().size()), row.records);
    EXPECT_EQ(empty, row.emptyRecords);
    EXPECT_EQ(holding, 1);  // exactly one record holds the answers
    EXPECT_EQ(next.channel.Calls("JVAPI NEW PEL"), row.newRecords);
    EXPECT_EQ(next.channel.Calls("MQR VALIDATOR"), row.validations);
    EXPECT_EQ(next.channel.Calls("MQR FILER"), row.filings);
    EXPECT_EQ(next.channel.Calls("MQR DELETE ENTRY"), 0);
    EXPECT_TRUE(next.dialogs.shown.empty());
    EXPECT_EQ(next.closes, 0);
    EXPECT_FALSE(files.Exists(kExchange));
    EXPECT_FALSE(files.Exists(kJournal));
    EXPECT_FALSE(files.Exists(kClients));
    const std::string valErrors = files.Contents(kValErrors).value_or("");
    EXPECT_EQ(valErrors.find("never received its number") != std::string::npos, row.unknownNoted)
        << valErrors;
  }
}

TEST_F(FilingRecoveryTest, ARefusedRecordCutShortIsDeletedAndItsAnswersSetAsideByTheNextStart) {
  // The patient's person refused: the record is to be deleted, the answers set aside.
  answers = testing::Joined(testing::ResultLines(kServer, {{3, "INTRCODE^.81^`999999"}}));
  const Cut cuts[] = {{Cut::AfterJournalStep, "STEP=REFUSED"},
                      {Cut::BeforeCall, "MQR DELETE ENTRY"},
                      {Cut::AfterCall, "MQR DELETE ENTRY"}};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what + (cut.kind == Cut::AfterCall ? " answered" : ""));
    CuttingFiles files;
    CutShort(files, cut);
    Start next(files, db, Cut{});
    next.File();
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(next.channel.Calls("MQR VALIDATOR"), 0);
    EXPECT_EQ(next.channel.Calls("JVAPI NEW PEL"), 0);
    ASSERT_EQ(next.dialogs.shown.size(), 1u);
    EXPECT_EQ(next.dialogs.shown[0].text.rfind("Invalid data in record. Record deleted.", 0), 0u);
    EXPECT_EQ(files.Contents("C:\\PELTO\\KestroInput-20240305-140709.rejected.txt"), answers);
    EXPECT_FALSE(files.Exists(kExchange));
    EXPECT_FALSE(files.Exists(kJournal));
    // The next start does not validate again: the first run's list is the one there is.
    EXPECT_EQ(files.Contents(kValErrors), "INTRCODE^.81^`999999\r\n");
  }
}

// The record is deleted on the server while its answers are validated or filed. Its answers
// are not refused for that: the filing stops with everything kept, and the next start finds
// the record gone and files them once, into a new one.
TEST_F(FilingRecoveryTest, ARecordDeletedOnTheServerDuringTheFilingIsFiledAnewByTheNextStart) {
  const std::map<std::string, std::string> filed = Filed();
  const std::string aside = "C:\\PELTO\\KestroInput-20240305-140709.rejected.txt";
  for (const Cut& cut :
       {Cut{Cut::RecordsDeleted, "MQR VALIDATOR", 100}, Cut{Cut::RecordsDeleted, "MQR FILER"}}) {
    SCOPED_TRACE(cut.what);
    db.CopyFrom(seeded_->db);
    CuttingFiles files;
    files.Put(kExchange, answers);
    {
      Start first(files, db, cut);
      EXPECT_THROW(first.File(), base::Exception);
      EXPECT_TRUE(first.dialogs.shown.empty());  // no "Invalid data in record"
      EXPECT_EQ(first.channel.Calls("MQR DELETE ENTRY"), 0);
    }
    EXPECT_EQ(files.Contents(kExchange), answers);
    EXPECT_TRUE(files.Exists(kJournal));
    EXPECT_FALSE(files.Exists(aside));
    EXPECT_FALSE(files.Exists(kValErrors));  // no answer was refused

    Start next(files, db, Cut{});
    next.File();
    ASSERT_EQ(Records().size(), 1u);
    std::map<std::string, std::string> stored = Records().begin()->second;
    stored.erase(".01");
    EXPECT_EQ(stored, filed);
    EXPECT_EQ(next.channel.Calls("JVAPI NEW PEL"), 1);
    EXPECT_EQ(next.channel.Calls("MQR FILER"), 1);
    EXPECT_TRUE(next.dialogs.shown.empty());
    EXPECT_TRUE(files.Paths().empty());
  }
}

// What was refused is listed in ValErrors.txt before the filing call, so that a run cut short
// after it, and completed by the next start without validating again, still lists it: once the
// answers file is gone, the list holds the only copy of an answer filed as X.
TEST_F(FilingRecoveryTest, TheRefusalsOfAFilingCutShortAfterItsCallAreStillListed) {
  const kestro::dd::AnswerField& question = kestro::dd::AnswerFields()[99];
  const std::string refusal = question.label + "^" + question.field + "^NOT AN ANSWER";
  answers = testing::Joined(testing::ResultLines(kServer, {{100, refusal}}));
  for (const Cut& cut : {Cut{Cut::AfterCall, "MQR FILER"}, Cut{Cut::AtDelete, kExchange}}) {
    SCOPED_TRACE(cut.what);
    CuttingFiles files;
    CutShort(files, cut);
    Start next(files, db, Cut{});
    next.File();
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records().begin()->second.at(question.field), "X");
    EXPECT_EQ(next.channel.Calls("MQR FILER"), 0);
    EXPECT_FALSE(files.Exists(kExchange));
    EXPECT_EQ(files.Contents(kValErrors), refusal + "\r\n");
  }
}

TEST_F(FilingRecoveryTest, AJournalThatCannotBeTrustedIsSetAsideAndTheAnswersKept) {
  const std::string aside = "C:\\PELTO\\KestroInput-20240305-140709.journal";
  FilingJournal other{kServer, PrintOf("other answers"), "1", FilingStep::Sent};
  FilingJournal elsewhere{"HOST2", PrintOf(answers), "1", FilingStep::Sent};
  struct Row {
    const char* name;
    std::string journal;
    bool withAnswers;
    const char* why;  // in the line of ValErrors.txt
  };
  const Row rows[] = {
      {"unreadable", "QM_PELTO FILING JOURNAL 1\r\nSERVER=\r\n", true,
       "it is not a filing journal of this program"},
      {"a torn line", "QM_PELTO FILING JOURNAL 1\r\nSERVER=KESTRO1", true,
       "it does not end with a line break"},
      {"of other answers", other.Text(), true, "it belongs to other answers"},
      {"of another server, alone", elsewhere.Text(), false, "it names a record on HOST2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    db.CopyFrom(seeded_->db);
    // Record 1 exists and is empty: a journal that is not trusted must not decide about it.
    db.SetValue("604", db.NewEntry("604"), ".01", "1");
    CuttingFiles files;
    if (row.withAnswers) files.Put(kExchange, answers);
    files.Put(kJournal, row.journal);
    Start start(files, db, Cut{});
    start.File();
    EXPECT_EQ(files.Contents(aside), row.journal);
    EXPECT_FALSE(files.Exists(kJournal));
    const std::string valErrors = files.Contents(kValErrors).value_or("");
    EXPECT_NE(
        valErrors.find("Error: Filing journal set aside (" + std::string(row.why) + "): " + aside),
        std::string::npos)
        << valErrors;
    EXPECT_EQ(start.channel.Calls("MQR DELETE ENTRY"), 0);
    // The answers file as an older version left it, without a journal: filed as ever.
    EXPECT_EQ(Records().size(), row.withAnswers ? 2u : 1u);
    EXPECT_EQ(start.channel.Calls("MQR FILER"), row.withAnswers ? 1 : 0);
    EXPECT_FALSE(files.Exists(kExchange));
  }
}

TEST_F(FilingRecoveryTest, AJournalLeftAloneDeletesTheEmptyRecordItNames) {
  for (const FilingStep step : {FilingStep::Created, FilingStep::Sent}) {
    db.CopyFrom(seeded_->db);
    const int64_t record = db.NewEntry("604");
    db.SetValue("604", record, ".01", std::to_string(record));
    CuttingFiles files;
    files.Put(kJournal,
              FilingJournal{kServer, PrintOf(answers), std::to_string(record), step}.Text());
    Start start(files, db, Cut{});
    start.File();
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(files.Paths().empty());
  }
}

TEST_F(FilingRecoveryTest, AnEmptyRecordTheServerKeepsIsNamedInValErrors) {
  const int64_t record = db.NewEntry("604");
  db.SetValue("604", record, ".01", std::to_string(record));
  CuttingFiles files;
  files.Put(
      kJournal,
      FilingJournal{kServer, PrintOf(answers), std::to_string(record), FilingStep::Created}.Text());
  Start start(files, db, Cut{Cut::Refused, "MQR DELETE ENTRY"});
  start.File();
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_FALSE(files.Exists(kJournal));
  const std::string valErrors = files.Contents(kValErrors).value_or("");
  EXPECT_NE(valErrors.find("record " + std::to_string(record) + " of file 604"), std::string::npos)
      << valErrors;
}

TEST(FilingJournalText, ReadsBackWhatItWroteAndNothingElse) {
  const FilingJournal journal{"127.0.0.1", PrintOf("answers"), "5678", FilingStep::Sent};
  // The common CRC-32 of "answers", in capital hexadecimal.
  EXPECT_EQ(journal.answers, (AnswersPrint{7, 0x50D0C606}));
  EXPECT_EQ(journal.Text(),
            "QM_PELTO FILING JOURNAL 1\r\nSERVER=127.0.0.1\r\nANSWERS=7,50D0C606\r\n"
            "RECORD=5678\r\nSTEP=SENT\r\n");
  std::string refusal;
  const auto read = FilingJournal::Read(journal.Text(), refusal);
  ASSERT_TRUE(read.has_value()) << refusal;
  EXPECT_EQ(read->server, journal.server);
  EXPECT_EQ(read->answers, journal.answers);
  EXPECT_EQ(read->record, "5678");
  EXPECT_EQ(read->step, FilingStep::Sent);
  const std::string good = journal.Text();
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::pair<std::string, const char*> bad[] = {
      {"", "it is not a filing journal of this program"},
      {with("STEP=SENT", "STEP=DONE"), "its step is not readable"},
      {with("RECORD=5678", "RECORD=56,78"), "its record number is not readable"},
      {with("RECORD=5678", "RECORD="), "its record number is not readable"},
      {with("STEP=SENT", "STEP=ASKED"), "its record number is not readable"},
      {with("SERVER=127.0.0.1", "SERVER=127.0\x01"), "line 2 is not SERVER=..."},
      {with("ANSWERS=7,", "ANSWERS=x,"), "its server or answers are not readable"},
      {good + "EXTRA\r\n", "it is not a filing journal of this program"},
      {good.substr(0, good.size() - 1), "it does not end with a line break"},
  };
  for (const auto& [text, why] : bad) {
    EXPECT_FALSE(FilingJournal::Read(text, refusal).has_value()) << text;
    EXPECT_EQ(refusal, why) << text;
  }
  const FilingJournal asked{"h", PrintOf(""), "", FilingStep::Asked};
  EXPECT_TRUE(FilingJournal::Read(asked.Text(), refusal).has_value()) << refusal;
}

}  // namespace
}  // namespace session
