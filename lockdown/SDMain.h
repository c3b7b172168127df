#pragma once
// The lock-down program's behaviour: while the interview runs it locks the shell, installs the
// keyboard hook, closes other windows, and ends the Windows session when the interview program
// has gone, when ten keys were counted, when ten forbidden windows were closed, or when the hook
// could not be installed. The window itself (SDMainView) is a thin Win32 form.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "keyhook/HookRec.h"
#include "lockdown/HookLibrary.h"
#include "lockdown/SDMainView.h"
#include "lockdown/ShellWatch.h"
#include "lockdown/SystemKeyHook.h"
#include "platform/Desktop.h"
#include "platform/EventLog.h"
#include "platform/SessionControl.h"
#include "platform/Timer.h"

namespace lockdown {

inline constexpr const char* kApplicationTitle = "Wardlock";
inline constexpr const char* kHookFailedMessage =
    "ERROR: Unable to load Keyboard Hook DLL. Program Terminated.";
inline constexpr uint32_t kTimerInterval = 200;
inline constexpr uint32_t kKeyLimit = 10;
inline constexpr int kClosedLimit = 10;

// Titles never closed when the program starts, compared as whole texts (case matters).
bool IsSparedTitle(const std::string& title);

class TfrmSDMain {
 public:
  TfrmSDMain(SDMainView& view, platform::Desktop& desktop, HookLibrary& library,
             platform::SessionControl& session, platform::TimerFactory& timers);
  TfrmSDMain(const TfrmSDMain&) = delete;
  TfrmSDMain& operator=(const TfrmSDMain&) = delete;

  // The window's life: creation, showing, and destruction (which ends the Windows session).
  void FormCreate();
  void FormShow();
  void FormDestroy();

  void EnableSecurity();
  // The handler of the popup menu's only item; the menu is detached, so nothing calls it.
  void DisableSecurity();
  // Closes the visible, titled windows below this one, except the spared titles.
  void GetWins();
  // Every 200 ms while the hook is active.
  void Timer1Timer();

  // Where the end of the lock-down is reported; none by default.
  void SetEventLog(platform::EventLog& events) { events_ = &events; }
  // The low-level hook for the system's shortcuts, started with the hook library's hook.
  void SetSystemKeyHook(SystemKeyHook* hook) { systemKeys_ = hook; }
  // Where the lock-down notes what went wrong with the hook library.
  void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
  // The number of the broadcast a (re)started shell sends; 0 before creation.
  uint32_t TaskbarCreatedMessage() const { return taskbarCreated_; }
  // The shell has come back: lock it again, keeping the count of closed windows.
  void ShellRestarted();
  // How often the low-level hook had to be installed again.
  int SystemKeyReinstalls = 0;

  bool FWaitingForInterview = true;
  bool FHookActive = false;
  uint32_t FLastKeyCount = 0;
  int FClosedCount = 0;

  bool LibraryBound() const { return bound_; }
  keyhook::THookRec* HookRec() const { return record_; }
  platform::Timer& Timer1() { return *timer_; }

 private:
  void Close();
  void Report(const platform::EventType& type, const std::vector<std::string>& inserts = {});
  void ReportRecordFault(keyhook::HookRecFault fault);
  void LockShell();
  void LockTaskBar(platform::WindowId taskBar);
  void HideIconView();
  void CheckSystemKeys();
  void LockNewTaskBars(const std::vector<platform::WindowId>& windows);

  SDMainView& view_;
  platform::Desktop& desktop_;
  HookLibrary& library_;
  platform::SessionControl& session_;
  std::unique_ptr<platform::Timer> timer_;
  bool bound_ = false;
  keyhook::THookRec* record_ = nullptr;
  bool closing_ = false;
  bool destroyed_ = false;
  SystemKeyHook* systemKeys_ = nullptr;
  platform::EventLog* events_ = nullptr;
  std::function<void(const std::string&)> log_;
  bool systemKeysStarted_ = false;
  uint32_t taskbarCreated_ = 0;
  ShellWatch shellWatch_;
};

}  // namespace lockdown
