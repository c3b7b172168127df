#pragma once
// Every event the workstation programs write to the Application log, under the source
// QM_PELTO. The messages here and those of the message table (session/win32/Events.mc, built
// into QM_PELTO.exe) are the same, id for id and word for word: a test compares them. The
// README for IT lists them. Inserts hold record numbers, field numbers, counts and file names
// only.

#include "platform/EventLog.h"

namespace platform::events {

using L = EventLevel;

// QM_PELTO.exe: starts refused.
inline constexpr EventType kArgumentsMissing{
    100, L::Warning,
    "A start was refused: the command line holds %1 arguments instead of 5. Check the desktop "
    "client's Tools menu entry."};
inline constexpr EventType kNoDesktopClient{
    101, L::Warning,
    "A start was refused: the desktop client's window was not found. The program was not "
    "started from the desktop client's Tools menu."};
inline constexpr EventType kInterviewProgramMissing{
    102, L::Error, "A start was refused: the interview program %1 is not in the program folder."};
inline constexpr EventType kLockdownProgramMissing{
    103, L::Error, "A start was refused: the lock-down program %1 is not in the program folder."};
inline constexpr EventType kContextRefused{
    104, L::Error, "A start was refused: the server refused the context %1 to the signed-on user."};
inline constexpr EventType kStartFailed{
    105, L::Error,
    "The start stopped: the connection to the server failed with error %1 in the step %2."};

// QM_PELTO.exe: the hand-off and the interview.
inline constexpr EventType kHandOffStarted{
    200, L::Information,
    "The hand-off started: the input file %1 was written, the lock-down program was %2, and "
    "the interview program %3 is starting."};
inline constexpr EventType kInterviewEnded{
    201, L::Information,
    "The interview ended: the interview program %1 has closed. The Windows session ends with "
    "a restart."};
inline constexpr EventType kInterviewNotStarted{
    202, L::Error,
    "The interview program %1 could not be started (error %2); %3 was written. The lock-down "
    "program, if it was started, keeps the workstation locked."};

// QM_PELTO.exe: the filing of the answers.
inline constexpr EventType kFiled{300, L::Information,
                                  "The answers were filed in record %1: %2 answers."};
inline constexpr EventType kFiledWithRefusals{
    301, L::Warning,
    "The answers were filed in record %1: %2 answers, of which the server refused those of "
    "the fields %3; they were filed as X (.16 and .17 empty) and listed in %4."};
inline constexpr EventType kRecordDeleted{
    302, L::Error,
    "The answers were not filed: %1. Record %2 %3. Refused fields: %4 (listed in %5). "
    "The answers were kept aside as %6."};
inline constexpr EventType kIncompleteFile{
    303, L::Error,
    "The answers were not filed: the file %1 holds %2 lines instead of 217. It was kept "
    "aside as %3, and the error written to %4."};
inline constexpr EventType kOtherServer{
    304, L::Warning,
    "The answers were not filed: they were taken against another server than the one signed "
    "on to. %1 was kept for a start against that server."};
inline constexpr EventType kNoRecord{
    305, L::Error,
    "The answers were not filed: the server gave no new record. %1 was kept for a later "
    "start."};
inline constexpr EventType kFilingBroken{
    306, L::Error,
    "The filing stopped: the connection to the server failed with error %1 in the step %2. "
    "The answers were kept in %3 for a later start."};
inline constexpr EventType kAnswersKeptAside{
    307, L::Warning,
    "The answers were not filed: the file %1 is unreadable (%2). It was kept aside as %3."};

// QM_PELTO_SD.exe: the lock-down.
inline constexpr EventType kLockdownInterviewGone{
    400, L::Information,
    "The lock-down ends the Windows session: the interview program's windows have gone (the "
    "patient finished)."};
inline constexpr EventType kLockdownKeys{
    401, L::Warning,
    "The lock-down ends the Windows session after tampering: %1 keys were pressed, the limit "
    "is %2."};
inline constexpr EventType kLockdownWindows{
    402, L::Warning,
    "The lock-down ends the Windows session after tampering: %1 forbidden windows were "
    "closed, the limit is %2."};
inline constexpr EventType kLockdownHookFailed{
    403, L::Error,
    "The lock-down ends the Windows session: the keyboard hook library %1 could not be "
    "loaded or its hook installed."};

// Either program: the session-only policies.
inline constexpr EventType kPoliciesRestored{
    500, L::Warning,
    "A lock-down that did not end normally had left its policies set; they were restored by "
    "%1."};
inline constexpr EventType kPoliciesNotRestored{
    501, L::Error,
    "A lock-down had left its policies set, and %1 could not restore them all; the journal "
    "is kept and the next sign-on tries again. %2 names each one."};

inline constexpr const EventType* kAllEvents[] = {
    &kArgumentsMissing,
    &kNoDesktopClient,
    &kInterviewProgramMissing,
    &kLockdownProgramMissing,
    &kContextRefused,
    &kStartFailed,
    &kHandOffStarted,
    &kInterviewEnded,
    &kInterviewNotStarted,
    &kFiled,
    &kFiledWithRefusals,
    &kRecordDeleted,
    &kIncompleteFile,
    &kOtherServer,
    &kNoRecord,
    &kFilingBroken,
    &kAnswersKeptAside,
    &kLockdownInterviewGone,
    &kLockdownKeys,
    &kLockdownWindows,
    &kLockdownHookFailed,
    &kPoliciesRestored,
    &kPoliciesNotRestored,
};

}  // namespace platform::events
