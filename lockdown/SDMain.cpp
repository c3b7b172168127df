#include "lockdown/SDMain.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "lockdown/DesktopWalk.h"
#include "lockdown/TaskManager.h"
#include "platform/EventCatalogue.h"

namespace lockdown {
namespace {

using platform::WindowId;

constexpr std::array<std::string_view, 4> kSparedTitles = {"Wardlock", "PELTO", "PELTO4",
                                                           "PEL-TO Kestro Interface"};

// Forbidden windows, closed on every tick, in this order.
struct Forbidden {
  const char* className;
  const char* title;
};
constexpr std::array<Forbidden, 11> kForbidden = {{
    {nullptr, "Windows NT Task Manager"},
    {nullptr, "Windows Task Manager"},
    {nullptr, "Windows NT Security"},
    {nullptr, "Windows Security"},
    {nullptr, "Shut Down Windows"},
    {nullptr, "Change Password"},
    {nullptr, "Log Off Windows"},
    {"ExploreWClass", nullptr},
    // The task manager of later Windows versions, in any language, and their Explorer windows.
    {"TaskManagerWindow", nullptr},
    {"CabinetWClass", nullptr},
    // The file browser of a workstation that runs the programs under Wine: a folder window
    // like the others, and no class of a window the system needs.
    {"ExplorerWClass", nullptr},
}};

constexpr const char* kInterviewFormClass = "ThunderRT6FormDC";
constexpr const char* kInterviewMainClass = "ThunderRT6Main";

}  // namespace

bool IsSparedTitle(const std::string& title) {
  for (const std::string_view spared : kSparedTitles)
    if (title == spared) return true;
  return false;
}

TfrmSDMain::TfrmSDMain(SDMainView& view, platform::Desktop& desktop, HookLibrary& library,
                       platform::SessionControl& session, platform::TimerFactory& timers)
    : view_(view),
      desktop_(desktop),
      library_(library),
      session_(session),
      timer_(timers.CreateTimer()) {
  timer_->SetEnabled(false);
  timer_->SetInterval(kTimerInterval);
  timer_->OnTimer = [this] { Timer1Timer(); };
}

void TfrmSDMain::FormCreate() {
  FWaitingForInterview = true;
  FHookActive = false;
  timer_->SetEnabled(false);
  timer_->SetInterval(kTimerInterval);

  bound_ = false;
  record_ = nullptr;
  if (library_.Load(kHookLibraryFile)) {
    if (library_.BindEntryPoints()) {
      bound_ = true;
      record_ = library_.GetHookRecPointer();
      if (record_ == nullptr) ReportRecordFault(library_.RecordFault());
      if (record_ != nullptr) {
        record_->HookHandle = 0;
        record_->TargetWindow = static_cast<uint32_t>(view_.Button1());
        record_->KeyCount = 0;
        library_.StartKeyboardHook();
        if (record_->HookHandle != 0) FHookActive = true;
        // A refused low-level hook leaves the library's hook on guard; the tick tries again.
        if (FHookActive && systemKeys_ != nullptr) {
          systemKeys_->Start(*record_);
          systemKeysStarted_ = true;
        }
      }
    } else {
      library_.Free();
    }
  }

  taskbarCreated_ = desktop_.RegisterMessage(kTaskbarCreatedMessage);
  EnableSecurity();
  view_.DetachPopupMenu();
}

void TfrmSDMain::ReportRecordFault(keyhook::HookRecFault fault) {
  // The library says nothing inside the processes it is loaded into; what it would have shown
  // when it was loaded is shown here, by the program that loaded it.
  if (fault == keyhook::HookRecFault::None) return;
  const std::string caption = keyhook::HookFaultCaption(fault);
  if (log_) log_(std::string("the hook library could not map its record: ") + caption);
  view_.ShowBox(keyhook::kHookFaultText, caption);
}

void TfrmSDMain::EnableSecurity() {
  LockShell();

  const WindowId shortcutBar = desktop_.FindTopLevel(nullptr, "Microsoft Office Shortcut Bar");
  if (shortcutBar != 0) desktop_.Post(shortcutBar, platform::kWmClose, 0, 0);

  FClosedCount = 0;
}

void TfrmSDMain::ShellRestarted() {
  if (closing_) return;
  LockShell();
}

void TfrmSDMain::LockShell() {
  HideIconView();
  LockTaskBar(desktop_.FindTopLevel(kTaskBarClass, nullptr));
  LockNewTaskBars(TopLevelWindows(desktop_));
}

void TfrmSDMain::HideIconView() {
  const WindowId progman = desktop_.FindTopLevel("Progman", nullptr);
  const WindowId iconView = desktop_.FindChild(progman, "ShellDll_DefView");
  if (iconView != 0) desktop_.Show(iconView, false);
}

void TfrmSDMain::LockTaskBar(WindowId tray) {
  if (tray == 0) return;
  desktop_.Enable(tray, false);
  shellWatch_.Locked(tray);
  const WindowId startButton = desktop_.FindChild(tray, "Button");
  if (startButton != 0) {
    desktop_.Show(startButton, false);
    desktop_.SetParent(startButton, 0);
  }
}

void TfrmSDMain::LockNewTaskBars(const std::vector<WindowId>& windows) {
  const ShellWatch::NewTaskBars found = shellWatch_.Unlocked(desktop_, windows);
  for (const WindowId taskBar : found.secondary) {
    desktop_.Enable(taskBar, false);
    shellWatch_.Locked(taskBar);
  }
  // A main task bar the lock-down has not seen: the shell restarted and its broadcast was lost
  // or is still on its way; its desktop icons are back as well.
  for (const WindowId taskBar : found.primary) LockTaskBar(taskBar);
  if (!found.primary.empty()) HideIconView();
}

void TfrmSDMain::DisableSecurity() {
  const WindowId progman = desktop_.FindTopLevel("Progman", nullptr);
  const WindowId iconView = desktop_.FindChild(progman, "ShellDll_DefView");
  if (iconView != 0) desktop_.Show(iconView, true);

  const WindowId tray = desktop_.FindTopLevel("Shell_TrayWnd", nullptr);
  const WindowId startButton = desktop_.FindTopLevel("Button", nullptr);
  if (startButton != 0) {
    if (tray != 0) desktop_.SetParent(startButton, tray);
    desktop_.Show(startButton, true);
  }
  if (tray != 0) desktop_.Enable(tray, true);
}

void TfrmSDMain::GetWins() {
  // Every top-level window, from the top of the z-order: a window that happens to lie above
  // the lock-down window (activated just after it, or a top-most one) must be closed as well.
  // The walk is done before any close is posted: a program that closes its window at once
  // would take the window the walk stands on, and with it the way to the windows below.
  const WindowId self = view_.MainWindow();
  const std::vector<WindowId> windows = TopLevelWindows(desktop_);
  for (const WindowId candidate : windows) {
    if (candidate == self) continue;
    const std::string title = desktop_.Title(candidate, platform::kMaxTitle);
    if (!desktop_.IsVisible(candidate) || title.empty()) continue;
    if (IsSparedTitle(title)) continue;
    desktop_.PostSysCommand(candidate, platform::kScClose);
  }
}

void TfrmSDMain::FormShow() {
  GetWins();
  if (FHookActive) {
    timer_->SetEnabled(true);
  } else {
    Report(platform::events::kLockdownHookFailed, {kHookLibraryFile});
    view_.ShowMessage(kHookFailedMessage);
    Close();
  }
}

void TfrmSDMain::Timer1Timer() {
  if (closing_ || record_ == nullptr) return;
  CheckSystemKeys();
  // The hook in other processes writes the count; read it once for this tick.
  const uint32_t keyCount = keyhook::ReadKeyCount(*record_);
  if (keyCount != FLastKeyCount) {
    desktop_.PostSysCommand(static_cast<WindowId>(record_->TargetWindow), platform::kScScreenSave);
    FLastKeyCount = keyCount;
  }
  if (keyCount >= kKeyLimit) {
    Report(platform::events::kLockdownKeys, {std::to_string(keyCount), std::to_string(kKeyLimit)});
    Close();
    return;
  }
  if (FClosedCount >= kClosedLimit) {
    Report(platform::events::kLockdownWindows,
           {std::to_string(FClosedCount), std::to_string(kClosedLimit)});
    Close();
    return;
  }
  std::vector<WindowId> closed;
  for (const Forbidden& f : kForbidden) {
    const WindowId window = desktop_.FindTopLevel(f.className, f.title);
    // A window known by its title and by its class is closed, and counted, once a tick.
    if (window != 0 && std::find(closed.begin(), closed.end(), window) == closed.end()) {
      desktop_.Post(window, platform::kWmClose, 0, 0);
      ++FClosedCount;
      closed.push_back(window);
    }
  }
  const std::vector<WindowId> windows = TopLevelWindows(desktop_);
  for (const WindowId window : TaskManagerWindows(desktop_, windows, closed)) {
    desktop_.Post(window, platform::kWmClose, 0, 0);
    ++FClosedCount;
  }
  LockNewTaskBars(windows);
  const WindowId form = desktop_.FindTopLevel(kInterviewFormClass, nullptr);
  const WindowId main = desktop_.FindTopLevel(kInterviewMainClass, nullptr);
  if (form != 0 || main != 0) {
    if (form != 0 && desktop_.Foreground() != form) desktop_.SetForeground(form);
    FWaitingForInterview = false;
    return;
  }
  if (FWaitingForInterview) return;
  Report(platform::events::kLockdownInterviewGone);
  Close();
}

void TfrmSDMain::Report(const platform::EventType& type, const std::vector<std::string>& inserts) {
  if (events_ != nullptr && !closing_) events_->Report(type, inserts);
}

void TfrmSDMain::CheckSystemKeys() {
  if (!systemKeysStarted_ || systemKeys_->Installed()) return;
  ++SystemKeyReinstalls;
  systemKeys_->Reinstall();
}

void TfrmSDMain::Close() {
  if (closing_) return;
  // No further tick once the window is on its way out.
  closing_ = true;
  timer_->SetEnabled(false);
  view_.Close();
}

void TfrmSDMain::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (systemKeysStarted_) {
    systemKeys_->Stop();
    systemKeysStarted_ = false;
  }
  if (bound_) {
    if (record_ != nullptr && record_->HookHandle != 0) {
      timer_->SetEnabled(false);
      library_.StopKeyboardHook();
    }
    library_.Free();
    bound_ = false;
    record_ = nullptr;
  }
  session_.EndSession(platform::SessionEnd::LogOff, true);
}

}  // namespace lockdown
