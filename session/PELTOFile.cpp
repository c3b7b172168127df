#include "session/PELTOFile.h"
#include "base/Piece.h"

#include "base/Exception.h"
#include "base/Strings.h"
#include "broker/BrokerError.h"
#include "dbaccess/Gets.h"
#include "platform/EventCatalogue.h"
#include "session/ResultsFile.h"

namespace session {
namespace {

constexpr int kResultLines = 217;
constexpr const char* kContext = "QM BROKER1";
constexpr const char* kInputDatePicture = "M/d/yyyy";
// The server's error number for an entry that does not exist.
constexpr const char* kNoSuchEntryError = "601";

bool HasControl(const std::string& text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 32 && b != '\t') || b == 127) return true;
  }
  return false;
}

// Whether the server is asked about a value: its line names a field, and neither holds a
// control character (a tab inside a free-text answer is kept, as the interview wrote it).
bool Askable(const std::string& field, const std::string& value) {
  return !field.empty() && !HasControl(field) && !HasControl(value);
}

constexpr const char* kValErrorsFile = "ValErrors.txt";

// Whether the server's errors say that the record itself is gone (deleted on the server while
// its answers were validated or filed): then no answer was refused, and nothing is set aside.
// Only the record's own entry counts: a value that points at a missing entry of another file is
// a refused answer.
bool RecordGone(const dbaccess::TQDAccess& component, const std::string& record) {
  for (const auto& error : component.ErrorList())
    if (error->ErrorNumber == kNoSuchEntryError &&
        error->FileNumber == TPELTOFile::ResultsFileNumber() &&
        (error->IENS == record + "," || error->IENS == record))
      return true;
  return false;
}

void Report(FilingContext& c, const platform::EventType& type,
            const std::vector<std::string>& inserts) {
  if (c.events != nullptr) c.events->Report(type, inserts);
}

// An event names a file, never its folder (which may hold a user's name).
std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The field numbers of the refused answers ("label^field^value" lines), never their values.
std::string RefusedFields(const base::TStringList& problems) {
  std::string fields;
  for (int i = 0; i < problems.Count(); ++i) {
    if (!fields.empty()) fields += ", ";
    fields += base::Piece(problems[i], "^", 2);
  }
  return fields.empty() ? "none" : fields;
}

// Why a value cannot go into its line: a line break would start a new line, and a caret in a
// value that stands between carets would add a piece.
std::string Unfit(const std::string& value, bool becomesPiece) {
  if (value.find_first_of("\r\n") != std::string::npos) return "a line break";
  if (becomesPiece && value.find('^') != std::string::npos) return "a \"^\"";
  return std::string();
}

}  // namespace

TPELTOFile::TPELTOFile(TPELTOSession& session, platform::Files& files, platform::Clock& clock,
                       platform::Locale& locale)
    : FileName(session.Folder + kExchangeFileName),
      session_(session),
      files_(files),
      clock_(clock),
      locale_(locale) {}

bool TPELTOFile::Exists() {
  return files_.Exists(FileName);
}

std::optional<std::string> TPELTOFile::RefusedInput(const InputValues& values) {
  struct Check {
    const std::string& value;
    bool becomesPiece;
    const char* what;
  };
  const Check checks[] = {{values.server, false, "server name"},
                          {values.patientIEN, true, "patient number"},
                          {values.userIEN, true, "user number"}};
  for (const Check& c : checks) {
    const std::string unfit = Unfit(c.value, c.becomesPiece);
    if (!unfit.empty())
      return std::string("PEL-TO ERROR: The ") + c.what + " given by DAXO contains " + unfit +
             " and cannot be passed to the interview program.\r\nNothing was started.";
  }
  return std::nullopt;
}

void TPELTOFile::WriteInput(const InputValues& values) {
  if (Exists())
    throw base::Exception("The answers in \"" + FileName +
                          "\" have not been filed yet and are not overwritten.");
  session_.CleanUp();
  base::TStringList lines;
  lines.Add(values.server);
  lines.Add("NAME^.02^`" + values.patientIEN + "^");
  // Always month/day/year: the interview program hands the date back as the answer of field
  // .05, and the server's validator reads that form. A regional short date could hold a "^"
  // or a line break, or read as another day (5/3 for the 3rd of May).
  lines.Add("INTDATE^.05^" + base::FormatPicture(clock_.Now(), kInputDatePicture) + "^");
  lines.Add("INTRCODE^.81^`" + values.userIEN + "^");
  lines.Add("ORDEREDBY^.09^`" + base::Piece(values.orderedByItem(), "^", 1) + "^");
  lines.Add("PROGRAM^2^`" + base::IntToStr(values.programEntry) + "^");
  lines.Add("CLASS^.04^4^");
  lines.Add("CONTACT^.07^3^");
  lines.Add("SPECIAL^.11^N^");
  if (!files_.WriteReplacing(FileName, lines.Text()))
    throw base::Exception("Cannot create file \"" + FileName + "\".");
}

std::string TPELTOFile::JournalName() const {
  return session_.Folder + kJournalFileName;
}

bool TPELTOFile::Pending() {
  return Exists() || files_.Exists(JournalName());
}

void TPELTOFile::FileResults(FilingContext& context) {
  context.channel.CreateContext(kContext);
  Problems.Clear();
  try {
    FileLines(context);
    // Every path that leaves the answers for a later run has disallowed it.
    session_.CleanUp();
  } catch (...) {
    // The connection went (or a reply was unusable): the exchange file and the journal stay
    // for a later run, and what was refused so far is not forgotten.
    SaveProblems(false);
    Problems.Clear();
    try {
      throw;
    } catch (const broker::EBrokerError& e) {
      Report(context, platform::events::kFilingBroken,
             {std::to_string(e.Code()), e.Action(), kExchangeFileName});
    } catch (...) {
    }
    throw;
  }
  SaveProblems(true);
  Problems.Clear();
}

void TPELTOFile::FileLines(FilingContext& c) {
  std::optional<FilingJournal> journal = TakeJournal();
  if (!Exists()) {
    if (journal) SettleAlone(c, *journal);
    return;
  }
  const std::optional<std::string> bytes = files_.Read(FileName, kMaxResultsBytes);
  if (journal && (!bytes || journal->answers != PrintOf(*bytes))) {
    SetJournalAside("it belongs to other answers");
    journal.reset();
  }
  ResultsLines read;
  if (bytes.has_value())
    read = SplitResults(*bytes);
  else
    read.refusal = "it could not be opened, or it is larger than 1 MB";
  if (!read.refusal.empty()) {
    Problems.Add(Stamp() + " Error: Unreadable Record in Local File (" + read.refusal + ")");
    const std::string kept = SetAside();
    Report(c, platform::events::kAnswersKeptAside, {kExchangeFileName, read.refusal, NameOf(kept)});
    c.dialogs.ShowMessage("Error: Unreadable Record in Local File: " + read.refusal +
                          ".\r\nPlease restart PELTO to clear this error." + KeptLine(kept));
    c.closeKeepingSession();
    return;
  }
  const std::vector<std::string>& lines = read.lines;
  if (static_cast<int>(lines.size()) != kResultLines) {
    Problems.Add(Stamp() + " Error: Error: Incomplete Record in Local File");
    const std::string kept = SetAside();
    Report(c, platform::events::kIncompleteFile,
           {kExchangeFileName, std::to_string(lines.size()), NameOf(kept), kValErrorsFile});
    c.dialogs.ShowMessage(
        "Error: Incomplete Record in Local File\r\nPlease restart PELTO to clear this error." +
        KeptLine(kept));
    c.closeKeepingSession();
    return;
  }
  if (lines[0] != c.server) {
    // The journal, if any, names a record of that server: both stay for a run against it.
    Report(c, platform::events::kOtherServer, {kExchangeFileName});
    c.dialogs.ErrorDialog(
        "The server destination in the data file and the server to which you \r\nlogged on "
        "don't match.\r\n\r\nPlease restart this program and logon to " +
        lines[0]);
    session_.CleanUpAllowed = false;
    c.closeKeepingSession();
    return;
  }

  c.filer.SetRPCBroker(&c.channel);
  c.validator.SetRPCBroker(&c.channel);
  std::string record;
  if (journal && journal->step == FilingStep::Asked) {
    NoteUnknownRecord(*journal);
  } else if (journal) {
    // An earlier run got this far: the server says what became of its record.
    const OnServer found = LookAt(c, journal->record);
    if (journal->step == FilingStep::Refused) {
      DeleteAndSetAside(c, journal->record, found == OnServer::Gone,
                        "an earlier run's record was refused");
      return;
    }
    if (found == OnServer::Filed) {
      Finish();
      return;
    }
    if (found == OnServer::Empty) record = journal->record;
  }
  FilingJournal step{lines[0], PrintOf(*bytes), std::string(), FilingStep::Asked};
  if (record.empty()) {
    Journal(step);
    record = NewRecord(c);
    // Without a record number nothing can be filed or deleted: the answers stay for a later
    // run.
    if (record.empty()) {
      // The server answered, without a record: none was made to be found again.
      files_.Delete(JournalName());
      Report(c, platform::events::kNoRecord, {kExchangeFileName});
      c.dialogs.ErrorDialog(
          "Unable to set New KESTRO record ID. Error saving data to KESTRO . Terminating "
          "\r\nprogram.");
      session_.CleanUpAllowed = false;
      c.closeKeepingSession();
      return;
    }
  }
  step.record = record;
  step.step = FilingStep::Created;
  if (!journal || journal->record != record || journal->step != FilingStep::Created) {
    try {
      Journal(step);
    } catch (const base::Exception&) {
      // Not written down, the record could not be found again: it is not left behind.
      dbaccess::DeleteEntry(&c.channel, ResultsFileNumber(), record + ",");
      throw;
    }
  }

  const bool allValid = CheckAnswers(c, AnswersOf(lines), record);
  // Listed now, before any step that ends the filing: a next start that completes it does not
  // validate again, and once the answers file is gone the list is the only copy of an answer
  // filed as X. Written again at the end; a list that cannot be written stops nothing here.
  SaveProblems(false);
  if (allValid) {
    step.step = FilingStep::Sent;
    Journal(step);
    if (c.filer.FileValues()) {
      const std::string count = std::to_string(kResultLines - 1);
      if (Problems.Empty())
        Report(c, platform::events::kFiled, {record, count});
      else
        Report(c, platform::events::kFiledWithRefusals,
               {record, count, RefusedFields(Problems), kValErrorsFile});
      Finish();
      return;
    }
    if (RecordGone(c.filer, record)) StopForGoneRecord(record);
    c.filer.DisplayErrors();
  }
  step.step = FilingStep::Refused;
  try {
    Journal(step);
  } catch (const base::Exception&) {
    // Unrecorded, a later run finds the record empty and comes to the same refusal.
  }
  DeleteAndSetAside(c, record, false,
                    allValid ? "the server refused the filing" : "an essential answer was refused");
}

std::string TPELTOFile::NewRecord(FilingContext& c) {
  dbaccess::RpcCall call;
  call.procedure = "JVAPI NEW PEL";
  call.rpcVersion.clear();
  const base::TStringList& reply = c.channel.Call(call);
  if (reply.Count() < 2 || reply[0] != "[DATA]" || reply[1].empty()) return std::string();
  // An entry number is digits; anything else could not be written down or found again.
  for (const char ch : reply[1])
    if (ch < '0' || ch > '9') return std::string();
  return reply[1];
}

bool TPELTOFile::CheckAnswers(FilingContext& c, const std::vector<Answer>& answers,
                              const std::string& record) {
  // Values an earlier refused filing left pending belong to another record.
  c.filer.Clear();
  if (c.progress != nullptr) {
    c.progress->SetBarRange(0, kResultLines, 1);
    c.progress->Show();
  }
  struct Pipelined {
    bool& flag;
    ~Pipelined() { flag = false; }
  } pipelined{pipelined_};
  if (c.pipelineValidation) {
    SendValidations(c, answers, record);
    pipelined_ = true;
  }
  bool allValid = true;
  for (size_t n = 0; n < answers.size(); ++n) {
    const Answer& a = answers[n];
    const int i = static_cast<int>(n) + 1;  // the line's index in the file
    // The work fields show the line being handled, as a reader of the filing expects.
    LineLabel = a.label;
    LineField = a.field;
    LineValue = a.value;
    const bool ok = CheckValue(c, i, ResultsFileNumber(), record, a.field, a.value);
    c.filer.AddValue(ResultsFileNumber(), record, a.field, c.validator.Response[0]);
    if (c.progress != nullptr) c.progress->SetBarPosition(i);
    allValid = allValid && ok;
  }
  return allValid;
}

void TPELTOFile::DeleteAndSetAside(FilingContext& c, const std::string& record, bool gone,
                                   const char* why) {
  const bool deleted = gone || dbaccess::DeleteEntry(&c.channel, ResultsFileNumber(), record + ",");
  const std::string kept = SetAside();
  if (kept != FileName) files_.Delete(JournalName());
  Report(c, platform::events::kRecordDeleted,
         {why, record, deleted ? "was deleted" : "could not be deleted on the server",
          RefusedFields(Problems), kValErrorsFile, NameOf(kept)});
  c.dialogs.ShowMessage((deleted ? std::string("Invalid data in record. Record deleted.")
                                 : "Invalid data in record. Record " + record +
                                       " could not be deleted on the server.") +
                        KeptLine(kept));
}

void TPELTOFile::Finish() {
  session_.CleanUp();
  // The journal goes last: while the answers are there, it is what keeps them from a second
  // filing.
  if (!Exists()) files_.Delete(JournalName());
}

std::optional<FilingJournal> TPELTOFile::TakeJournal() {
  const std::string path = JournalName();
  if (!files_.Exists(path)) return std::nullopt;
  const std::optional<std::string> bytes = files_.Read(path, kMaxJournalBytes);
  std::string refusal =
      "it could not be opened, or it is larger than " + std::to_string(kMaxJournalBytes) + " bytes";
  std::optional<FilingJournal> journal;
  if (bytes) journal = FilingJournal::Read(*bytes, refusal);
  if (!journal) SetJournalAside(refusal);
  return journal;
}

void TPELTOFile::SetJournalAside(const std::string& why) {
  const std::string name = FreeName("KestroInput-", ".journal");
  const bool moved = !name.empty() && files_.Move(JournalName(), name);
  Problems.Add(Stamp() + " Error: Filing journal set aside (" + why +
               "): " + (moved ? name : JournalName() + " could not be moved"));
  if (!moved) throw base::Exception("Cannot move file \"" + JournalName() + "\".");
}

void TPELTOFile::Journal(const FilingJournal& journal) {
  if (!files_.WriteReplacing(JournalName(), journal.Text()))
    throw base::Exception("Cannot create file \"" + JournalName() + "\".");
}

TPELTOFile::OnServer TPELTOFile::LookAt(FilingContext& c, const std::string& record) {
  dbaccess::TQDGets gets;
  gets.SetRPCBroker(&c.channel);
  gets.FileNumber = ResultsFileNumber();
  gets.FieldNumbers.Clear();
  gets.AddField(".02");
  gets.GetsFlags = {dbaccess::gfInternal};
  gets.SetIENS(record);
  gets.GetData();
  if (!gets.ErrorList().empty()) {
    // Only the server's word that the entry does not exist means it is gone; any other error
    // leaves the answers and the journal for a later run.
    for (const auto& error : gets.ErrorList())
      if (error->ErrorNumber == kNoSuchEntryError) return OnServer::Gone;
    throw base::Exception("The server could not say whether record " + record +
                          " of file 604 was filed.");
  }
  const dbaccess::TQDFieldObj* patient = gets.GetField(".02");
  if (patient == nullptr)
    throw base::Exception("The server did not give the patient of record " + record +
                          " of file 604.");
  return patient->InternalValue.empty() ? OnServer::Empty : OnServer::Filed;
}

void TPELTOFile::NoteUnknownRecord(const FilingJournal& journal) {
  Problems.Add(Stamp() + " Error: An interrupted filing asked " + journal.server +
               " for a new record of file 604 and never received its number; an empty record "
               "may be left there.");
}

void TPELTOFile::SettleAlone(FilingContext& c, const FilingJournal& journal) {
  if (journal.step == FilingStep::Asked) {
    NoteUnknownRecord(journal);
    files_.Delete(JournalName());
    return;
  }
  if (journal.server != c.server) {
    // Its record is on another server, out of reach from here.
    SetJournalAside("it names a record on " + journal.server);
    return;
  }
  const OnServer found = LookAt(c, journal.record);
  if ((found == OnServer::Empty ||
       (found == OnServer::Filed && journal.step == FilingStep::Refused)) &&
      !dbaccess::DeleteEntry(&c.channel, ResultsFileNumber(), journal.record + ","))
    Problems.Add(Stamp() + " Error: An interrupted filing left record " + journal.record +
                 " of file 604 on " + journal.server + ", and the server would not delete it.");
  files_.Delete(JournalName());
}

void TPELTOFile::StopForGoneRecord(const std::string& record) {
  // Everything stays as it is: the next start finds the record gone and files into a new one.
  throw base::Exception("Record " + record +
                        " of file 604 was deleted on the server during the filing. The "
                        "patient's answers were kept in " +
                        FileName + "; the next start files them.");
}

std::vector<Answer> AnswersOf(const std::vector<std::string>& lines) {
  std::vector<Answer> answers;
  for (size_t i = 1; i < lines.size(); ++i)
    answers.push_back(Answer{base::Piece(lines[i], "^", 1), base::Piece(lines[i], "^", 2),
                             base::UpperCase(base::Trim(base::Piece(lines[i], "^", 3)))});
  return answers;
}

void TPELTOFile::SendValidations(FilingContext& c, const std::vector<Answer>& answers,
                                 const std::string& record) {
  // The calls CheckValue would make, in its order: one for each answer it asks the server
  // about.
  c.validator.CheckBroker();
  std::vector<dbaccess::RpcCall> calls;
  for (const Answer& a : answers) {
    if (!Askable(a.field, a.value)) continue;
    c.validator.SetUp(ResultsFileNumber(), record, a.field, a.value);
    calls.push_back(c.validator.BuildCall());
  }
  c.channel.SendPipelined(std::move(calls));
}

bool TPELTOFile::CheckValue(FilingContext& context, int index, const std::string& file,
                            const std::string& record, const std::string& field,
                            const std::string& value) {
  dbaccess::TQDValidator& validator = context.validator;
  if (!Askable(field, value)) {
    // A line without a field number names no field to ask about, and a control character
    // inside a value must not reach the server: the value is refused as it stands.
    validator.SetUp(file, record, field, value);
    validator.Response.Add("^");
  } else {
    validator.SetUp(file, record, field, value);
    const bool accepted =
        pipelined_ ? validator.ValidateReply(context.channel.NextReply()) : validator.Validate();
    if (accepted) return true;
    if (validator.Response[0] != "^") return true;
    if (RecordGone(validator, record)) StopForGoneRecord(record);
  }
  Problems.Add(LineLabel + "^" + field + "^" + value);
  validator.Response.SetStrings(0, field == ".16" || field == ".17" ? "" : "X");
  return index >= 8;
}

std::string TPELTOFile::Stamp() const {
  const base::TDateTime now = clock_.Now();
  return platform::DateToStr(now, locale_) + " " + platform::TimeToStr(now, locale_);
}

std::string TPELTOFile::FreeName(const std::string& stem, const std::string& suffix) {
  const std::string dated =
      session_.Folder + stem + base::FormatPicture(clock_.Now(), "yyyyMMdd-HHmmss");
  for (int n = 1; n <= 100; ++n) {
    const std::string name = dated + (n == 1 ? std::string() : "-" + std::to_string(n)) + suffix;
    if (!files_.Exists(name)) return name;
  }
  return std::string();
}

std::string TPELTOFile::SetAside() {
  const std::string name = FreeName("KestroInput-", ".rejected.txt");
  if (!name.empty() && files_.Move(FileName, name)) return name;
  // It could not be moved: it stays where it is, and the clean-up must leave it there.
  session_.CleanUpAllowed = false;
  return FileName;
}

std::string TPELTOFile::KeptLine(const std::string& path) {
  return "\r\nThe patient's answers were kept in " + path + ".";
}

void TPELTOFile::SaveProblems(bool raise) {
  if (Problems.Empty()) return;
  const std::string path = session_.Folder + kValErrorsFile;
  if (!files_.WriteReplacing(path, Problems.Text()) && raise)
    throw base::Exception("Cannot create file \"" + path + "\".");
}

}  // namespace session
