#pragma once
// The exchange file between this program and the interview program: the input written for the
// interview, and the filing of the answers it writes back.

#include <functional>
#include <optional>
#include <string>

#include "base/StringList.h"
#include "broker/RPCBroker.h"
#include "dbaccess/Filer.h"
#include "dbaccess/RpcChannel.h"
#include "dbaccess/Validator.h"
#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "platform/Locale.h"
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

// What the filing reaches besides the exchange file; the main window provides it.
struct FilingContext {
  broker::TRPCBroker& broker;         // RPCBroker1, connected
  dbaccess::RpcChannel& channel;      // the components' channel over that broker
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
  static const char* ResultsFileNumber() { return "604"; }

  // The message that refuses a value that would break the file's lines or pieces, or nothing
  // when every value may be written. Checked before anything is closed, written or started.
  static std::optional<std::string> RefusedInput(const InputValues& values);
  // Clean-up, then the nine lines saved over FileName.
  void WriteInput(const InputValues& values);
  // Files the answers waiting in the exchange file; errors of the server connection propagate.
  void FileResults(FilingContext& context);
  bool CheckValue(FilingContext& context, int index, const std::string& file,
                  const std::string& record, const std::string& field, const std::string& value);

 private:
  void FileLines(FilingContext& context);
  // The validations of every value line, sent at once when the broker pipelines them.
  void SendValidations(FilingContext& context, const std::vector<std::string>& lines,
                       const std::string& record);
  // Piece 1, piece 2 and the trimmed, upper-cased piece 3 of a value line into LineLabel,
  // LineField and LineValue.
  void TakeLine(const std::string& line);
  // The current date and time as the workstation shows them.
  std::string Stamp() const;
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
