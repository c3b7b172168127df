#include "session/QMPELTOMain.h"
#include "base/Piece.h"

#include "base/Exception.h"
#include "base/Strings.h"
#include "broker/BrokerError.h"
#include "platform/EventCatalogue.h"
#include "platform/MessageWait.h"
#include "session/Watchdog.h"

namespace session {

TfrmQMPELTOmain::TfrmQMPELTOmain(MainView& view, TDM1& dm, MainPorts ports)
    : LMDStarterPELTO(ports.starter),
      LMDStarterSecurity(ports.starter),
      view_(view),
      dm_(dm),
      ports_(ports),
      events_(ports.events != nullptr ? *ports.events : noEvents_) {
  LMDStarterPELTO.Wait = true;
  LMDStarterPELTO.OnBeforeStart = [this] { LMDStarterPELTOBeforeStart(); };
  LMDStarterPELTO.OnError = [this](int error) { LMDStarterPELTOError(error); };
  LMDStarterSecurity.StartOption = platform::ShowState::Minimized;
}

TfrmQMPELTOmain::~TfrmQMPELTOmain() = default;

// --- creation ------------------------------------------------------------------------------

bool TfrmQMPELTOmain::FormCreate(const std::vector<std::string>& arguments) {
  UserSession = std::make_unique<TUserSession>();
  if (arguments.size() != kLaunchArgumentCount) {
    events_.Report(platform::events::kArgumentsMissing, {std::to_string(arguments.size())});
    ports_.dialogs.ShowMessage(kArgumentsMissingText);
    return false;
  }
  FPatientEventMsg = static_cast<uint16_t>(ports_.desktop.RegisterMessage(kPatientEventMessage));
  ReadLaunchArguments(arguments, *UserSession);

  FClientWindow = ports_.desktop.FindTopLevel(kDesktopClientClass, nullptr);
  if (FClientWindow == 0) {
    events_.Report(platform::events::kNoDesktopClient, {});
    ports_.dialogs.ShowMessage(kNoDesktopClientText);
    return false;
  }

  PELTOSession =
      std::make_unique<TPELTOSession>(ports_.files, FolderOf(ports_.files.ExecutablePath()));
  PELTOSession->InterviewFound = true;
  PELTOSession->CleanUpAllowed = true;
  if (!ports_.files.Exists(PELTOSession->Folder + kInterviewProgramCheck)) {
    events_.Report(platform::events::kInterviewProgramMissing, {kInterviewProgram});
    ports_.dialogs.ErrorDialog(kInterviewMissingText);
    PELTOSession->InterviewFound = false;
  }
  PELTOFile =
      std::make_unique<TPELTOFile>(*PELTOSession, ports_.files, ports_.clock, ports_.locale);
  FLockdownFound = false;
  FKeepSession = false;
  return true;
}

// --- showing: the look-ups -----------------------------------------------------------------

void TfrmQMPELTOmain::FormShow() {
  if (shown_ || PELTOSession == nullptr) return;
  shown_ = true;
  try {
    ShowSequence();
  } catch (const std::exception& error) {
    // The steps after the failed one are skipped; the window stays with what it has. Only
    // the code and the step go to the event log: a message may quote what the server said.
    if (const auto* broken = dynamic_cast<const broker::EBrokerError*>(&error))
      events_.Report(platform::events::kStartFailed,
                     {std::to_string(broken->Code()), broken->Action()});
    ports_.dialogs.ShowException(error);
  }
}

void TfrmQMPELTOmain::ShowSequence() {
  const std::string& folder = PELTOSession->Folder;
  if (!ports_.files.Exists(folder + kLockdownProgram)) {
    events_.Report(platform::events::kLockdownProgramMissing, {kLockdownProgram});
    ports_.dialogs.ErrorDialog(kLockdownMissingText);
    CloseKeepingSession();
    return;
  }
  FLockdownFound = true;
  LMDStarterSecurity.DefaultDir = folder;
  LMDStarterSecurity.Command = kLockdownProgram;
  LMDStarterSecurity.StartOption = platform::ShowState::Minimized;
  LMDStarterSecurity.Wait = false;

  if (!PELTOSession->InterviewFound) {
    // Its message was shown at creation.
    CloseKeepingSession();
    return;
  }

  broker::TRPCBroker& broker = dm_.RPCBroker1;
  broker.SetServer(UserSession->ServerName);
  broker.ListenerPort = base::StrToInt(UserSession->ServerPort);
  broker.SetConnected(true);

  if (!broker.CreateContext(kProgramContext)) {
    events_.Report(platform::events::kContextRefused, {kProgramContext});
    ports_.dialogs.ErrorDialog(kContextRefusedText);
    CloseKeepingSession();
    return;
  }

  if (PELTOFile->Pending()) {
    const InputClosedScope closed(*this);
    std::unique_ptr<StatusView> status = ports_.statusWindows.CreateStatus(true);
    status->BringToFront();
    status->Repaint();
    FilingContext filing{dm_.Channel,
                         broker.Server(),
                         broker.PipelineValidation,
                         dm_.QDValidator1,
                         dm_.QDFiler1,
                         ports_.dialogs,
                         status.get(),
                         [this] { CloseKeepingSession(); }};
    filing.events = &events_;
    // The filing may close the window; the look-ups below run all the same.
    PELTOFile->FileResults(filing);
  }

  FillPrograms();
  listctrls::TKXComboBox& program = view_.CboProgram();
  program.SetItemIndex(RegReadInt(kProgramDefault));
  if (program.ItemIndex() == -1) program.SetItemIndex(0);

  const std::string userName = UserName();
  listctrls::TKXComboBox& orderedBy = view_.CboOrderedBy();
  orderedBy.StartLongList(userName);
  int64_t user = 0;
  orderedBy.SelectEntry(base::TryStrToInt64(UserSession->UserIEN, user) ? user : 1);

  ports_.splash.CloseSplashAfter(kSplashMinimum);
  view_.SetPatientName(PatientName());
}

void TfrmQMPELTOmain::FillPrograms() {
  dbaccess::TQDLister& lister = dm_.QDLister1;
  lister.SetRPCBroker(&dm_.Channel);
  lister.FileNumber = "604.26";
  lister.FieldNumbers.Clear();
  lister.DisplayFields.Clear();
  lister.FieldNumbers.Add("1");
  lister.DisplayFields.Add("1");
  lister.Screen = kProgramScreen;
  lister.GetList();

  listctrls::TKXListBox& items = view_.CboProgram().List();
  items.Clear();
  const base::TStringList& entries = lister.RecordList();
  for (int i = 0; i < entries.Count(); ++i) {
    const std::string& entry = entries[i];
    std::string name;
    if (const dbaccess::TQDRecordObj* record = lister.GetRecord(entry))
      if (const dbaccess::TQDFieldObj* field = record->GetField("1")) name = field->ExternalValue;
    items.Add(entry + "^" + name);
  }
}

std::string TfrmQMPELTOmain::NameOf(const std::string& file, const std::string& iens) {
  dbaccess::TQDGets& gets = dm_.QDGets1;
  gets.SetRPCBroker(&dm_.Channel);
  gets.FieldNumbers.Clear();
  gets.FileNumber = file;
  gets.AddField(".01");
  gets.SetIENS(iens);
  gets.GetData();
  if (!gets.ErrorList().empty()) gets.DisplayErrors();
  // The raw reply is still on the broker: its line 2 holds the name.
  return dm_.RPCBroker1.Results[2];
}

std::string TfrmQMPELTOmain::UserName() {
  return NameOf("200", UserSession->UserIEN);
}

std::string TfrmQMPELTOmain::PatientName() {
  return NameOf("2", UserSession->PatientIEN);
}

void TfrmQMPELTOmain::cboOrderedByNeedData(listctrls::TKXComboBox& sender,
                                           const std::string& startFrom, int direction,
                                           int insertAt) {
  if (platform::InMessageWait()) {
    // The list places a page that comes late by the rules of its latest request.
    deferredPage_ = PageRequest{&sender, startFrom, direction, insertAt};
    return;
  }
  sender.SupplyPage(dm_.NewPersonPage(startFrom, direction));
}

void TfrmQMPELTOmain::cboProgramExit() {
  // Closing the window to input takes the focus away: that is no choice left.
  if (platform::InMessageWait() || InputClosed()) return;
  if (!view_.CboProgram().Text().empty()) return;
  ports_.dialogs.Warning(kNoProgramText);
  view_.FocusProgram();
}

void TfrmQMPELTOmain::cboOrderedByExit() {
  if (platform::InMessageWait() || InputClosed()) return;
  if (!view_.CboOrderedBy().Text().empty()) return;
  ports_.dialogs.Warning(kNoOrdererText);
  view_.FocusOrderedBy();
}

// --- the patient-change broadcast ---------------------------------------------------------

std::optional<std::string> PatientOfBroadcast(const std::string& atomName) {
  // Case matters: "xpt" is not the desktop client's.
  if (base::Piece(atomName, "^", 1) != "XPT" || base::Piece(atomName, "^", 2) != "DAXO")
    return std::nullopt;
  return base::Piece(atomName, "^", 3);
}

bool TfrmQMPELTOmain::DefaultHandler(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (FPatientEventMsg == 0 || message != FPatientEventMsg) return false;
  if (UserSession == nullptr || wParam == view_.Handle()) return true;
  // Only the desktop client announces patients; it may have been restarted since this program
  // started, so any of its main windows counts, not only the one found then.
  const platform::WindowId sender = wParam;
  if (!ports_.desktop.IsTopLevel(sender) || ports_.desktop.ClassName(sender) != kDesktopClientClass)
    return true;
  const auto name = ports_.desktop.GlobalAtomName(
      static_cast<uint16_t>(static_cast<uintptr_t>(lParam) & 0xFFFF), kMaxAtomName);
  if (!name) return true;
  const auto patient = PatientOfBroadcast(*name);
  if (!patient || *patient == UserSession->PatientIEN) return true;
  UserSession->PatientIEN = *patient;
  // The broadcast is answered now; the name is read once no call can be under way. During
  // the hand-off the connection is closed for the interview, and it is not opened again.
  if (platform::InMessageWait() || handingOff_) {
    deferredName_ = true;
    return true;
  }
  view_.SetPatientName(PatientName());
  return true;
}

// --- work that waits for the running work ---------------------------------------------------

void TfrmQMPELTOmain::RunDeferred() {
  if (platform::InMessageWait() || handingOff_) return;
  if (ending_ || UserSession == nullptr) {
    DropDeferred();
    return;
  }
  if (deferredName_) {
    deferredName_ = false;
    view_.SetPatientName(PatientName());
  }
  if (deferredPage_) {
    const PageRequest page = *deferredPage_;
    deferredPage_.reset();
    cboOrderedByNeedData(*page.sender, page.startFrom, page.direction, page.insertAt);
  }
}

void TfrmQMPELTOmain::DropDeferred() {
  ending_ = true;
  deferredName_ = false;
  deferredPage_.reset();
}

TfrmQMPELTOmain::InputClosedScope::InputClosedScope(TfrmQMPELTOmain& form) : form_(form) {
  if (form_.inputClosed_++ == 0) form_.view_.SetInputEnabled(false);
}

TfrmQMPELTOmain::InputClosedScope::~InputClosedScope() {
  if (--form_.inputClosed_ == 0) form_.view_.SetInputEnabled(true);
}

// --- the settings key ----------------------------------------------------------------------

void TfrmQMPELTOmain::RegWriteInt(const std::string& name, int32_t value) {
  auto key = ports_.registry.OpenKey(platform::RootKey::CurrentUser, kSettingsKey, true);
  if (key == nullptr) return;
  try {
    key->WriteInteger(name, value);
  } catch (const platform::ERegistryException&) {
    // Not remembered: the program choice starts at the first program next time.
  }
}

int32_t TfrmQMPELTOmain::RegReadInt(const std::string& name) {
  auto key = ports_.registry.OpenKeyReadOnly(platform::RootKey::CurrentUser, kSettingsKey);
  if (key == nullptr) return 0;
  if (key->ValueType(name) != platform::RegValueType::Integer) return 0;
  try {
    return key->ReadInteger(name);
  } catch (const platform::ERegistryException&) {
    return 0;
  }
}

// --- the hand-off --------------------------------------------------------------------------

InputValues TfrmQMPELTOmain::CurrentInput() {
  InputValues values;
  values.server = dm_.RPCBroker1.Server();
  values.patientIEN = UserSession->PatientIEN;
  values.userIEN = UserSession->UserIEN;
  values.orderedByItem = [this] {
    listctrls::TKXComboBox& orderedBy = view_.CboOrderedBy();
    return orderedBy.List().Strings(orderedBy.ItemIndex());
  };
  listctrls::TKXComboBox& program = view_.CboProgram();
  values.programEntry = program.EntryNumberAt(program.ItemIndex());
  return values;
}

void TfrmQMPELTOmain::btnStartPELTOClick() {
  if (UserSession == nullptr || PELTOFile == nullptr) return;
  // A click handled while a call or the interview waits would hand off in the middle of it.
  if (platform::InMessageWait() || handingOff_) return;
  // Answers that wait to be filed are never deleted or overwritten by a new input file: the
  // next start files them. Whether or not the look-ups ran, nothing happens before that.
  if (PELTOFile->Exists()) {
    ports_.dialogs.ErrorDialog(kUnfiledAnswersText + PELTOFile->FileName + kUnfiledAnswersEnd);
    return;
  }
  // A value that would break the exchange file's lines or pieces stops the hand-off before
  // anything is closed, written or started.
  const InputValues values = CurrentInput();
  if (const auto refused = TPELTOFile::RefusedInput(values)) {
    ports_.dialogs.ErrorDialog(*refused);
    return;
  }

  RegWriteInt(kProgramDefault, view_.CboProgram().ItemIndex());
  ports_.desktop.Send(FClientWindow, platform::kWmSysCommand, platform::kScClose, 0);
  handingOff_ = true;
  struct HandingOff {
    bool& flag;
    ~HandingOff() { flag = false; }
  } handingOff{handingOff_};
  dm_.RPCBroker1.SetConnected(false);
  if (UserSession->PatientIEN.empty()) {
    CloseKeepingSession();
    return;
  }
  if (!ports_.dialogs.WarningYesNo(kSessionEndText)) {
    CloseKeepingSession();
    return;
  }
  FKeepSession = false;
  ports_.dialogs.Warning(kKeyboardText);

  // From here to the program's end the main window takes no input; the waits for the
  // programs go on handling messages, so the windows still paint and answer.
  const InputClosedScope closed(*this);
  handOffStatus_ = ports_.statusWindows.CreateStatus(false);
  handOffStatus_->SetBarVisible(false);
  handOffStatus_->SetText(kStartingText);
  handOffStatus_->Repaint();
  handOffStatus_->Show();

  // Raises when no person is chosen: nothing is started then.
  PELTOFile->WriteInput(values);
  handOffStatus_->BringToFront();

  const std::string& folder = PELTOSession->Folder;
  LMDStarterPELTO.AutoStart = false;
  LMDStarterPELTO.Command = folder + kInterviewProgram;
  LMDStarterPELTO.DefaultDir = folder;
  LMDStarterPELTO.Operation = "open";
  LMDStarterPELTO.StartOption = platform::ShowState::Normal;
  LMDStarterPELTO.Wait = true;
  LMDStarterPELTO.Owner = view_.Handle();
  LMDStarterSecurity.Owner = view_.Handle();

  // The show sequence refuses to go on without the lock-down program, so it is always there.
  std::optional<platform::StartedRef> lockdown;
  if (FLockdownFound) lockdown = LMDStarterSecurity.ExecuteKept();
  events_.Report(platform::events::kHandOffStarted,
                 {kExchangeFileName, lockdown ? "started" : "not started", kInterviewProgram});
  if (const auto interview = LMDStarterPELTO.ExecuteKept()) {
    TLockdownWatchdog watchdog(ports_.starter, ports_.sessionControl,
                               [this] { return LMDStarterSecurity.ExecuteKept(); });
    watchdog.Watch(*interview, lockdown);
    events_.Report(platform::events::kInterviewEnded, {kInterviewProgram});
  } else if (lockdown) {
    // The lock-down stays: it ends the session itself.
    ports_.starter.Release(*lockdown);
  }

  handOffStatus_->SetText(kConvertingText);
  handOffStatus_->Repaint();
  view_.ProcessMessages();
  handOffStatus_.reset();
  DropDeferred();
  view_.TerminateApplication();
}

void TfrmQMPELTOmain::LMDStarterPELTOBeforeStart() {
  view_.MinimizeApplication();
}

void TfrmQMPELTOmain::LMDStarterPELTOError(int error) {
  events_.Report(platform::events::kInterviewNotStarted,
                 {kInterviewProgram, std::to_string(error), kErrorListFile});
  // The working folder's error list, for whoever looks after the workstation.
  ports_.files.WriteReplacing(
      kErrorListFile,
      std::string(kUnableToRunText) + ExtractFileName(LMDStarterPELTO.Command) + "\r\n");
  FKeepSession = true;
  view_.Close();
}

// --- closing -------------------------------------------------------------------------------

void TfrmQMPELTOmain::btnExitPELTOClick() {
  CloseKeepingSession();
}

void TfrmQMPELTOmain::CloseKeepingSession() {
  FKeepSession = true;
  view_.Close();
}

void TfrmQMPELTOmain::FormClose() {
  FKeepSession = true;
  DropDeferred();
}

void TfrmQMPELTOmain::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  DropDeferred();
  try {
    if (dm_.RPCBroker1.Connected()) dm_.RPCBroker1.SetConnected(false);
  } catch (const std::exception&) {
    // A connection that is already gone needs no farewell.
  }
  UserSession.reset();
  PELTOFile.reset();
  PELTOSession.reset();
  handOffStatus_.reset();
  if (!FKeepSession) ports_.sessionControl.EndSession(platform::SessionEnd::Restart, true);
}

}  // namespace session
