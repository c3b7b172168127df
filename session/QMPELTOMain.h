#pragma once
// TfrmQMPELTOmain: the main window's behaviour. Creation reads the launch arguments and
// refuses a start from anywhere but the desktop client; showing it connects, files waiting
// results and fills the choices; "&Start new PEL" hands the workstation to the interview;
// destruction ends the Windows session unless FKeepSession says otherwise. The window itself
// is a MainView; the system is reached through the ports.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/EventLog.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/Registry.h"
#include "platform/SessionControl.h"
#include "platform/Starter.h"
#include "session/DataModule.h"
#include "session/LaunchArguments.h"
#include "session/MainMessages.h"
#include "session/MainView.h"
#include "session/PELTOFile.h"
#include "session/PELTOSession.h"
#include "session/ProcessStarter.h"
#include "session/SessionDialogs.h"
#include "session/Splash.h"
#include "session/StatusView.h"

namespace session {

inline constexpr const char* kApplicationTitle = "PELTO";
inline constexpr const char* kPatientEventMessage = "Kestro Event - Clinical";
inline constexpr const char* kDesktopClientClass = "TfrmFrame";
inline constexpr std::size_t kMaxAtomName = 254;
inline constexpr const char* kSettingsKey = "Software\\Kestro\\QMPELTO\\VERSION 1.0";
inline constexpr const char* kProgramDefault = "Program Default";
inline constexpr const char* kInterviewProgram = "PELTO4.EXE";
inline constexpr const char* kInterviewProgramCheck = "pelto4.exe";
inline constexpr const char* kLockdownProgram = "QM_PELTO_SD.exe";
inline constexpr const char* kErrorListFile = "errorlist.txt";
inline constexpr const char* kProgramScreen = "I $P(^(0),U,3)'=0";
inline constexpr uint32_t kSplashMinimum = 2000;

// The patient a desktop client's broadcast names: piece 3 of an atom name whose pieces 1 and 2
// are exactly "XPT" and "DAXO"; nothing for any other name.
std::optional<std::string> PatientOfBroadcast(const std::string& atomName);

// What the main window reaches the system and its small windows through.
struct MainPorts {
  platform::Desktop& desktop;
  platform::Registry& registry;
  platform::Files& files;
  platform::Clock& clock;
  platform::Locale& locale;
  platform::SessionControl& sessionControl;
  platform::Starter& starter;
  SessionDialogs& dialogs;
  StatusWindows& statusWindows;
  SplashControl& splash;
  // Where the session's events go; none when null.
  platform::EventLog* events = nullptr;
};

class TfrmQMPELTOmain {
 public:
  TfrmQMPELTOmain(MainView& view, TDM1& dm, MainPorts ports);
  ~TfrmQMPELTOmain();
  TfrmQMPELTOmain(const TfrmQMPELTOmain&) = delete;
  TfrmQMPELTOmain& operator=(const TfrmQMPELTOmain&) = delete;

  // The creation handler, with the program's arguments (without the program's own name).
  // False when the start is refused: the message has been shown and the program must end
  // without showing the window.
  bool FormCreate(const std::vector<std::string>& arguments);
  // The show sequence: once, when the window first becomes visible.
  void FormShow();
  // Every way of closing the window comes here before it closes.
  void FormClose();
  // Disconnects, frees the session objects, then ends the Windows session unless kept.
  void FormDestroy();
  // Messages no other handler took; true when it was the patient-change broadcast.
  bool DefaultHandler(uint32_t message, uintptr_t wParam, intptr_t lParam);

  void btnStartPELTOClick();
  void btnExitPELTOClick();
  void mnuExitClick() { btnExitPELTOClick(); }
  void cboProgramExit();
  void cboOrderedByExit();
  void cboOrderedByNeedData(listctrls::TKXComboBox& sender, const std::string& startFrom,
                            int direction, int insertAt);
  void LMDStarterPELTOBeforeStart();
  void LMDStarterPELTOError(int error);

  std::string PatientName();

  // Work a window message brings while a wait is under way (for a server's reply, for the
  // interview) would run in the middle of the work that waits, and a second call would go out
  // on a connection that carries one at a time. So, while a wait is under way:
  // - a click ("&Start new PEL", leaving a choice) is dropped;
  // - a patient change takes the new patient at once, and reading the name waits;
  // - a page of persons the list asks for waits;
  // - a close waits, as every close does while a handler runs (the window's own rule).
  // What waits runs once the running work has ended (the latest page and name only), and
  // never once the window is closing or the program ending: then there is no connection to
  // use, and none may be opened in front of the patient.
  bool HasDeferred() const { return deferredName_ || deferredPage_.has_value(); }
  // Runs what waits, unless a wait is still under way; the window calls it when no handler
  // runs.
  void RunDeferred();
  // While the filing and the hand-off run, the main window takes no input.
  bool InputClosed() const { return inputClosed_ > 0; }

  void RegWriteInt(const std::string& name, int32_t value);
  int32_t RegReadInt(const std::string& name);

  platform::WindowId FClientWindow = 0;
  uint16_t FPatientEventMsg = 0;
  bool FLockdownFound = false;
  // True until creation completes, so that a refused start never ends the Windows session.
  bool FKeepSession = true;

  std::unique_ptr<TUserSession> UserSession;
  std::unique_ptr<TPELTOSession> PELTOSession;
  std::unique_ptr<TPELTOFile> PELTOFile;
  TProcessStarter LMDStarterPELTO;
  TProcessStarter LMDStarterSecurity;

 private:
  void ShowSequence();
  void FillPrograms();
  std::string UserName();
  std::string NameOf(const std::string& file, const std::string& iens);
  void CloseKeepingSession();
  InputValues CurrentInput();
  // Ends what waits: the window closes or the program ends.
  void DropDeferred();

  struct PageRequest {
    listctrls::TKXComboBox* sender;
    std::string startFrom;
    int direction;
    int insertAt;
  };
  // Closes the main window to input for its lifetime.
  class InputClosedScope {
   public:
    explicit InputClosedScope(TfrmQMPELTOmain& form);
    ~InputClosedScope();
    InputClosedScope(const InputClosedScope&) = delete;
    InputClosedScope& operator=(const InputClosedScope&) = delete;

   private:
    TfrmQMPELTOmain& form_;
  };

  MainView& view_;
  TDM1& dm_;
  MainPorts ports_;
  platform::NoEventLog noEvents_;
  platform::EventLog& events_;
  // The hand-off's progress window; it stays up when writing the input file failed.
  std::unique_ptr<StatusView> handOffStatus_;
  bool shown_ = false;
  bool destroyed_ = false;
  bool ending_ = false;
  bool handingOff_ = false;  // from the disconnect of the hand-off to its end  // closing, or the
                             // program ending: nothing deferred runs any more
  int inputClosed_ = 0;
  bool deferredName_ = false;
  std::optional<PageRequest> deferredPage_;
};

}  // namespace session
