#pragma once
// The texts the main window shows to the clinician, to the letter: the refusals of a wrong
// start, the warnings before the hand-off and the progress lines. "\r\n" breaks a line inside
// a message box where the text asks for it.

namespace session {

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

}  // namespace session
