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

inline constexpr const char* kArgumentsMissingText =
    "PEL-TO ERROR: DAXO Tools Menu parameters missing.Please check DAXO Tools Menu parameters";
inline constexpr const char* kNoDesktopClientText =
    "PEL-TO ERROR: You must execute this program from the DAXO Tools Menu";
inline constexpr const char* kInterviewMissingText =
    "Unable to find PEL-TO COTS executable. Re-install PEL-TO. Program \r\nterminating";
inline constexpr const char* kLockdownMissingText =
    "Unable to find Wardlock executable. Re-install PEL-TO. Program \r\nterminating";
inline constexpr const char* kContextRefusedText =
    "You do not appear to have access to the QM BROKER1 menu \r\noption. Contact your IRM, for "
    "access to these functions.\r\n\r\nUnable to continue at this time.";
inline constexpr const char* kSessionEndText =
    "AFTER THIS PROGRAM ENDS, IT IS GOING TO \r\nAUTOMATICALLY LOG YOU OFF FROM THE WINDOWS "
    "\r\nNETWORK\r\n\r\nThis is a security feature to prevent unauthorized access. You \r\nwill "
    "have no way to stop it from logging you off.\r\n\r\nBefore continuing, you should complete "
    "any work that you've \r\ndone in any other applications (DAXO, Word, Outlook, etc.) and "
    "\r\nsave all open data files in these applications. After you save \r\nyour data, close "
    "those applications. Otherwise, you risk data \r\nloss.\r\n\r\nAre you prepared to continue "
    "now?";
inline constexpr const char* kKeyboardText =
    "THIS PROGRAM DOES NOT REQUIRE USE OF THE KEYBOARD \r\nFROM THIS POINT ON.\r\n\r\n - Place "
    "the keyboard in a position or location where the client will not \r\naccidentally cause a "
    "keyboard keypress.\r\n\r\n - Instruct the client not to touch the keyboard.\r\n\r\n - All "
    "keystrokes will be monitored for possible security breach attempts.";
inline constexpr const char* kStartingText = "Starting PEL-TO. Please wait...";
inline constexpr const char* kConvertingText = "Converting data. Please wait...";
inline constexpr const char* kNoProgramText =
    "You must specify a program, before starting a new PEL.";
inline constexpr const char* kNoOrdererText =
    "You must specify the person requesting the PEL, before starting a new PEL.";
inline constexpr const char* kUnableToRunText = "PEL-TO Fatal Error: Unable to run ";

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

  MainView& view_;
  TDM1& dm_;
  MainPorts ports_;
  platform::NoEventLog noEvents_;
  platform::EventLog& events_;
  // The hand-off's progress window; it stays up when writing the input file failed.
  std::unique_ptr<StatusView> handOffStatus_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace session
