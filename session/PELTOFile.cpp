#include "session/PELTOFile.h"
#include "base/Piece.h"

#include "base/Exception.h"
#include "base/Strings.h"
#include "broker/BrokerError.h"
#include "platform/EventCatalogue.h"
#include "session/ResultsFile.h"

namespace session {
namespace {

constexpr int kResultLines = 217;
constexpr const char* kContext = "QM BROKER1";
constexpr const char* kValErrorsFile = "ValErrors.txt";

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
  session_.CleanUp();
  base::TStringList lines;
  lines.Add(values.server);
  lines.Add("NAME^.02^`" + values.patientIEN + "^");
  lines.Add("INTDATE^.05^" + platform::DateToStr(clock_.Now(), locale_) + "^");
  lines.Add("INTRCODE^.81^`" + values.userIEN + "^");
  lines.Add("ORDEREDBY^.09^`" + base::Piece(values.orderedByItem(), "^", 1) + "^");
  lines.Add("PROGRAM^2^`" + base::IntToStr(values.programEntry) + "^");
  lines.Add("CLASS^.04^4^");
  lines.Add("CONTACT^.07^3^");
  lines.Add("SPECIAL^.11^N^");
  if (!files_.WriteReplacing(FileName, lines.Text()))
    throw base::Exception("Cannot create file \"" + FileName + "\".");
}

void TPELTOFile::FileResults(FilingContext& context) {
  context.broker.CreateContext(kContext);
  Problems.Clear();
  try {
    FileLines(context);
    session_.CleanUp();
  } catch (...) {
    // The connection went (or a reply was unusable): the exchange file stays for a later run,
    // and what was refused so far is not forgotten.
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
  const std::optional<std::string> bytes = files_.Read(FileName, kMaxResultsBytes);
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
  if (lines[0] != c.broker.Server()) {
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
  c.broker.SetClearParameters(true);
  c.broker.SetClearResults(true);
  c.broker.SetRemoteProcedure("JVAPI NEW PEL");
  c.broker.Call();
  const base::TStringList& reply = c.broker.Results;
  // Without a record number nothing can be filed or deleted: the answers stay for a later run.
  if (reply.Count() < 2 || reply[0] != "[DATA]" || reply[1].empty()) {
    Report(c, platform::events::kNoRecord, {kExchangeFileName});
    c.dialogs.ErrorDialog(
        "Unable to set New KESTRO record ID. Error saving data to KESTRO . Terminating "
        "\r\nprogram.");
    session_.CleanUpAllowed = false;
    c.closeKeepingSession();
    return;
  }
  const std::string record = reply[1];

  if (c.progress != nullptr) {
    c.progress->SetBarRange(0, kResultLines, 1);
    c.progress->Show();
  }
  struct Pipelined {
    bool& flag;
    ~Pipelined() { flag = false; }
  } pipelined{pipelined_};
  if (c.broker.PipelineValidation) {
    SendValidations(c, lines, record);
    pipelined_ = true;
  }
  bool allValid = true;
  for (int i = 1; i < kResultLines; ++i) {
    TakeLine(lines[static_cast<size_t>(i)]);
    const bool ok = CheckValue(c, i, ResultsFileNumber(), record, LineField, LineValue);
    c.filer.AddValue(ResultsFileNumber(), record, LineField, c.validator.Response[0]);
    if (c.progress != nullptr) c.progress->SetBarPosition(i);
    allValid = allValid && ok;
  }

  const std::string answers = std::to_string(kResultLines - 1);
  if (allValid) {
    if (c.filer.FileValues()) {
      if (Problems.Empty())
        Report(c, platform::events::kFiled, {record, answers});
      else
        Report(c, platform::events::kFiledWithRefusals,
               {record, answers, RefusedFields(Problems), kValErrorsFile});
      return;
    }
    c.filer.DisplayErrors();
  }
  const bool deleted = dbaccess::DeleteEntry(&c.channel, ResultsFileNumber(), record + ",");
  const std::string kept = SetAside();
  Report(c, platform::events::kRecordDeleted,
         {allValid ? "the server refused the filing" : "an essential answer was refused", record,
          deleted ? "was deleted" : "could not be deleted on the server", RefusedFields(Problems),
          kValErrorsFile, NameOf(kept)});
  c.dialogs.ShowMessage((deleted ? std::string("Invalid data in record. Record deleted.")
                                 : "Invalid data in record. Record " + record +
                                       " could not be deleted on the server.") +
                        KeptLine(kept));
}

void TPELTOFile::TakeLine(const std::string& line) {
  LineLabel = base::Piece(line, "^", 1);
  LineField = base::Piece(line, "^", 2);
  LineValue = base::UpperCase(base::Trim(base::Piece(line, "^", 3)));
}

void TPELTOFile::SendValidations(FilingContext& c, const std::vector<std::string>& lines,
                                 const std::string& record) {
  // The calls CheckValue would make, in its order: one for each line that names a field.
  c.validator.CheckBroker();
  std::vector<dbaccess::RpcCall> calls;
  for (int i = 1; i < kResultLines; ++i) {
    TakeLine(lines[static_cast<size_t>(i)]);
    if (LineField.empty()) continue;
    c.validator.SetUp(ResultsFileNumber(), record, LineField, LineValue);
    calls.push_back(c.validator.BuildCall());
  }
  c.channel.SendPipelined(std::move(calls));
}

bool TPELTOFile::CheckValue(FilingContext& context, int index, const std::string& file,
                            const std::string& record, const std::string& field,
                            const std::string& value) {
  dbaccess::TQDValidator& validator = context.validator;
  if (field.empty()) {
    // A line without a field number names no field to ask about: it is refused as it stands.
    validator.SetUp(file, record, field, value);
    validator.Response.Add("^");
  } else {
    validator.SetUp(file, record, field, value);
    const bool accepted =
        pipelined_ ? validator.ValidateReply(context.channel.NextReply()) : validator.Validate();
    if (accepted) return true;
    if (validator.Response[0] != "^") return true;
  }
  Problems.Add(LineLabel + "^" + field + "^" + value);
  validator.Response.SetStrings(0, field == ".16" || field == ".17" ? "" : "X");
  return index >= 8;
}

std::string TPELTOFile::Stamp() const {
  const base::TDateTime now = clock_.Now();
  return platform::DateToStr(now, locale_) + " " + platform::TimeToStr(now, locale_);
}

std::string TPELTOFile::SetAside() {
  const std::string stem =
      session_.Folder + "KestroInput-" + base::FormatPicture(clock_.Now(), "yyyyMMdd-HHmmss");
  for (int n = 1; n <= 100; ++n) {
    const std::string name =
        stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".rejected.txt";
    if (files_.Exists(name)) continue;
    if (files_.Move(FileName, name)) return name;
    break;
  }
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
