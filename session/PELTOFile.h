#pragma once
// The exchange file between this program and the interview program: the input written for the
// interview, and the filing of the answers it writes back.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "dbaccess/Filer.h"
#include "dbaccess/RpcChannel.h"
#include "dbaccess/Validator.h"
#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "session/FilingJournal.h"
#include "session/PELTOSession.h"
#include "session/SessionDialogs.h"
#include "session/StatusView.h"

namespace session {

// What the nine input lines are made of.
struct InputValues {
  std::string server;  // the broker's Server
  std::string patientIEN;
  std::string userIEN;
  // The raw text of the chosen ordered-by item; read only when the lines are built, after the
  // clean-up, and may raise (no item chosen: "List index out of bounds (-1)").
  std::function<std::string()> orderedByItem;
  long long programEntry = 0;  // the chosen program's entry number, 0 when none
};

// One value line of the answers: piece 1, piece 2 (the field of file 604) and piece 3 with
// blanks and control characters trimmed from its ends, upper-cased.
struct Answer {
  std::string label;
  std::string field;
  std::string value;
};
// The answers of value lines 1 to 216, in order; lines[0] is the server.
std::vector<Answer> AnswersOf(const std::vector<std::string>& lines);

// What the filing reaches besides the exchange file; the main window provides it. Every call
// of the filing goes through the channel, in the program's context.
struct FilingContext {
  dbaccess::RpcChannel& channel;      // the components' channel over RPCBroker1, connected
  std::string server;                 // RPCBroker1's Server: the answers must be meant for it
  bool pipelineValidation;            // the validations go out at once (the broker's setting)
  dbaccess::TQDValidator& validator;  // QDValidator1
  dbaccess::TQDFiler& filer;          // QDFiler1
  SessionDialogs& dialogs;
  StatusView* progress;  // the progress window the show sequence opened; may be null
  // Sets FKeepSession and closes the main window (the filing's stops).
  std::function<void()> closeKeepingSession;
  // Where the filing's outcome is reported; none when null.
  platform::EventLog* events = nullptr;
};

class TPELTOFile {
 public:
  TPELTOFile(TPELTOSession& session, platform::Files& files, platform::Clock& clock,
             platform::Locale& locale);

  std::string FileName;  // Folder + "KestroInput.txt"
  std::string LineLabel, LineField, LineValue;
  base::TStringList Problems;

  bool Exists();
  // Beside FileName: how far the filing of its answers got (see FilingJournal.h).
  std::string JournalName() const;
  // Whether the next filing has work: answers to file, or a journal to settle.
  bool Pending();
  static const char* ResultsFileNumber() { return "604"; }

  // The message that refuses a value that would break the file's lines or pieces, or nothing
  // when every value may be written. Checked before anything is closed, written or started.
  static std::optional<std::string> RefusedInput(const InputValues& values);
  // Clean-up, then the nine lines saved over FileName. Raises, and touches nothing, while
  // answers wait in FileName: they are never deleted or overwritten before they are filed.
  void WriteInput(const InputValues& values);
  // Files the answers waiting in the exchange file, or completes a filing an earlier run left
  // half done; errors of the server connection propagate, and everything stays for a later run.
  void FileResults(FilingContext& context);
  bool CheckValue(FilingContext& context, int index, const std::string& file,
                  const std::string& record, const std::string& field, const std::string& value);

 private:
  enum class OnServer { Gone, Empty, Filed };

  void FileLines(FilingContext& context);
  // The journal beside the answers, or nothing; one that cannot be read is set aside.
  std::optional<FilingJournal> TakeJournal();
  void SetJournalAside(const std::string& why);
  // Records the step before the server is asked to take it; raises when it cannot.
  void Journal(const FilingJournal& journal);
  // Whether the record holds a filing: the filer always writes its patient field.
  OnServer LookAt(FilingContext& context, const std::string& record);
  // A record asked for and never answered: a line in ValErrors.txt says so.
  void NoteUnknownRecord(const FilingJournal& journal);
  // A journal whose answers are no longer there: an empty record it names is deleted.
  void SettleAlone(FilingContext& context, const FilingJournal& journal);
  // The server says the record was deleted while its answers were validated or filed: the
  // filing stops, and the answers and the journal stay for the next start. Raises.
  [[noreturn]] void StopForGoneRecord(const std::string& record);
  // "JVAPI NEW PEL": the new record's number, or empty when the reply holds none.
  std::string NewRecord(FilingContext& context);
  // Validates and adds every value line; true when none of the first seven was refused.
  bool CheckAnswers(FilingContext& context, const std::vector<Answer>& answers,
                    const std::string& record);
  // The refused path: the record is deleted (unless already gone) and the answers set aside
  // with a message.
  // why: for the event log, what made the record go.
  void DeleteAndSetAside(FilingContext& context, const std::string& record, bool gone,
                         const char* why);
  // Filed: the answers, "clients.txt" and then the journal are removed.
  void Finish();
  // The validations of every value line, sent at once when the broker pipelines them.
  void SendValidations(FilingContext& context, const std::vector<Answer>& answers,
                       const std::string& record);
  // The current date and time as the workstation shows them.
  std::string Stamp() const;
  // A name beside FileName for a file set aside: stem + date and time + (a number) + suffix.
  std::string FreeName(const std::string& stem, const std::string& suffix);
  // Moves the exchange file aside under a dated name that no file has yet, so that the next
  // start does not file it again; its new path, or FileName when it could not be moved.
  std::string SetAside();
  static std::string KeptLine(const std::string& path);
  void SaveProblems(bool raise);

  TPELTOSession& session_;
  platform::Files& files_;
  platform::Clock& clock_;
  platform::Locale& locale_;
  bool pipelined_ = false;  // CheckValue reads the answers of validations already sent
};

}  // namespace session
