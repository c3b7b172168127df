#include "lockdown/SDMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lockdown/TaskManager.h"
#include "lockdown/tests/FakeHookLibrary.h"
#include "platform/EventCatalogue.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeEventLog.h"
#include "platform/fake/FakeSessionControl.h"
#include "platform/fake/FakeTimer.h"

namespace lockdown {
namespace {

using platform::kScClose;
using platform::kScScreenSave;
using platform::kWmClose;
using platform::kWmSysCommand;
using platform::WindowId;
using platform::fake::FakeDesktop;
using platform::fake::FakeSessionControl;
using Msg = FakeDesktop::Message;

class FakeView : public SDMainView {
 public:
  explicit FakeView(FakeDesktop& desktop) {
    main = desktop.Add("TfrmSDMain", "Wardlock");
    button = desktop.Add("Button", "Button1", false, main);
  }
  WindowId MainWindow() override { return main; }
  WindowId Button1() override { return button; }
  void DetachPopupMenu() override { popupDetached = true; }
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  void ShowBox(const std::string& text, const std::string& caption) override {
    boxes.push_back(caption + ": " + text);
  }
  void Close() override { ++closes; }

  WindowId main = 0;
  WindowId button = 0;
  bool popupDetached = false;
  std::vector<std::string> shown;
  std::vector<std::string> boxes;
  int closes = 0;
};

// The lock-down window over a fake desktop. Windows added before the view lie below it.
class LockDown : public ::testing::Test {
 protected:
  void Start(SystemKeyHook* systemKeys = nullptr) {
    view = std::make_unique<FakeView>(desktop);
    form = std::make_unique<TfrmSDMain>(*view, desktop, library, session, timers);
    form->SetSystemKeyHook(systemKeys);
    form->FormCreate();
    form->FormShow();
  }
  // Lets one timer interval pass.
  void Tick() { timers.Advance(kTimerInterval); }
  int Count(WindowId window, uint32_t message, uintptr_t wParam) {
    int n = 0;
    for (const Msg& m : desktop.MessagesTo(window))
      if (m.message == message && m.wParam == wParam) ++n;
    return n;
  }
  int ScreenSavers() { return Count(view->button, kWmSysCommand, kScScreenSave); }

  FakeDesktop desktop;
  testing::FakeHookLibrary library;
  FakeSessionControl session;
  platform::fake::FakeTimerFactory timers;
  std::unique_ptr<FakeView> view;
  std::unique_ptr<TfrmSDMain> form;
};

TEST_F(LockDown, CreationInstallsTheHookAndPreparesTheRecord) {
  Start();
  EXPECT_TRUE(form->LibraryBound());
  EXPECT_TRUE(form->FHookActive);
  EXPECT_TRUE(form->FWaitingForInterview);
  EXPECT_EQ(library.log, (std::vector<std::string>{"Load QM_PELTO_KH.DLL", "Bind",
                                                   "GetHookRecPointer", "Start"}));
  EXPECT_EQ(library.record.HookHandle, 0x4711u) << "cleared before the start";
  EXPECT_EQ(library.record.TargetWindow, static_cast<uint32_t>(view->button));
  EXPECT_EQ(library.record.KeyCount, 0u);
  EXPECT_EQ(library.record.Reserved, 0xBEEFu) << "never touched";
  EXPECT_TRUE(view->popupDetached);
  EXPECT_TRUE(view->shown.empty());
  EXPECT_TRUE(form->Timer1().Enabled());
  EXPECT_EQ(form->Timer1().Interval(), 200u);
}

TEST_F(LockDown, AnyFailureOfTheLibraryShowsTheMessageClosesAndLogsOff) {
  using keyhook::HookRecFault;
  struct Case {
    const char* what;
    bool loads, entryPoints, maps, accepts;
    HookRecFault fault;  // what the library says of a missing record
    bool bound;
    // The box the library's load fault is shown in, by the lock-down program, at creation.
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"library missing", false, true, true, true, HookRecFault::None, false, {}},
      {"an entry point missing", true, false, true, true, HookRecFault::None, false, {}},
      {"record not mapped, no reason given", true, true, false, true, HookRecFault::None, true, {}},
      {"mapping not created",
       true,
       true,
       false,
       true,
       HookRecFault::CreateMapping,
       true,
       {"Could not create file map object: Hook DLL"}},
      {"view not mapped",
       true,
       true,
       false,
       true,
       HookRecFault::MapView,
       true,
       {"Could not map file: Hook DLL"}},
      {"hook refused", true, true, true, false, HookRecFault::None, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDesktop d;
    testing::FakeHookLibrary lib;
    lib.loads = c.loads;
    lib.hasEntryPoints = c.entryPoints;
    lib.mapsRecord = c.maps;
    lib.acceptsHook = c.accepts;
    lib.fault = c.fault;
    FakeSessionControl s;
    platform::fake::FakeTimerFactory t;
    FakeView v(d);
    TfrmSDMain f(v, d, lib, s, t);
    std::vector<std::string> logged;
    f.SetLog([&](const std::string& line) { logged.push_back(line); });
    f.FormCreate();
    EXPECT_EQ(v.boxes, c.boxes);
    EXPECT_EQ(logged.size(), c.boxes.size()) << "each fault shown is logged";
    EXPECT_FALSE(f.FHookActive);
    EXPECT_EQ(f.LibraryBound(), c.bound);
    EXPECT_TRUE(v.popupDetached) << "the shell is locked all the same";
    f.FormShow();
    EXPECT_EQ(v.shown, std::vector<std::string>{kHookFailedMessage});
    EXPECT_EQ(v.closes, 1);
    EXPECT_FALSE(f.Timer1().Enabled());
    f.FormDestroy();
    EXPECT_EQ(s.requests,
              (std::vector<FakeSessionControl::Request>{{platform::SessionEnd::LogOff, true}}));
    // The library is freed once when it loaded, and the hook is never stopped.
    const auto frees = std::count(lib.log.begin(), lib.log.end(), "Free");
    EXPECT_EQ(frees, c.loads ? 1 : 0);
    EXPECT_EQ(std::count(lib.log.begin(), lib.log.end(), "Stop"), 0);
  }
}

TEST_F(LockDown, EnableSecurityLocksTheShellAndDisableSecurityGivesItBack) {
  const WindowId progman = desktop.Add("Progman", "Program Manager");
  const WindowId icons = desktop.Add("ShellDll_DefView", "", true, progman);
  const WindowId tray = desktop.Add("Shell_TrayWnd", "");
  const WindowId startButton = desktop.Add("Button", "Start", true, tray);
  const WindowId bar = desktop.Add("MsoShortcutBar", "Microsoft Office Shortcut Bar");
  Start();
  EXPECT_FALSE(desktop.Find(icons)->visible);
  EXPECT_FALSE(desktop.Find(tray)->enabled);
  EXPECT_FALSE(desktop.Find(startButton)->visible);
  EXPECT_EQ(desktop.Find(startButton)->parent, 0u) << "taken off the task bar";
  EXPECT_EQ(Count(bar, kWmClose, 0), 1);
  EXPECT_EQ(form->FClosedCount, 0);

  form->DisableSecurity();
  EXPECT_TRUE(desktop.Find(icons)->visible);
  EXPECT_TRUE(desktop.Find(tray)->enabled);
  EXPECT_TRUE(desktop.Find(startButton)->visible);
  EXPECT_EQ(desktop.Find(startButton)->parent, tray);
}

TEST_F(LockDown, MissingShellWindowsAreSkipped) {
  Start();
  form->DisableSecurity();
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(form->FHookActive);
}

TEST_F(LockDown, GetWinsClosesVisibleTitledWindowsAboveAndBelowItExceptTheSparedOnes) {
  const WindowId above = desktop.AddAtBottom("X", "Notepad");  // moved above the view below
  const WindowId editor = desktop.AddAtBottom("Edit", "Untitled - Notepad");
  const WindowId spared[] = {desktop.AddAtBottom("A", "PELTO4"), desktop.AddAtBottom("B", "PELTO"),
                             desktop.AddAtBottom("C", "PEL-TO Kestro Interface"),
                             desktop.AddAtBottom("D", "Wardlock")};
  const WindowId caseDiffers = desktop.AddAtBottom("E", "pelto4");
  const WindowId untitled = desktop.AddAtBottom("F", "");
  const WindowId hidden = desktop.AddAtBottom("G", "Hidden tool", false);
  const WindowId longTitle = desktop.AddAtBottom("H", std::string(120, 'L'));
  const WindowId withChild = desktop.AddAtBottom("I", "Explorer");
  const WindowId child = desktop.Add("Static", "child text", true, withChild);
  const WindowId last = desktop.AddAtBottom("J", "Calculator");
  view = std::make_unique<FakeView>(desktop);
  desktop.SetForeground(above);  // a window above the lock-down window is closed too
  form = std::make_unique<TfrmSDMain>(*view, desktop, library, session, timers);
  form->FormCreate();
  form->FormShow();

  for (const WindowId w : {above, editor, caseDiffers, longTitle, withChild, last})
    EXPECT_EQ(Count(w, kWmSysCommand, kScClose), 1) << desktop.Find(w)->title;
  for (const WindowId w : spared) EXPECT_TRUE(desktop.MessagesTo(w).empty()) << w;
  EXPECT_TRUE(desktop.MessagesTo(view->MainWindow()).empty());
  for (const WindowId w : {untitled, hidden, child})
    EXPECT_TRUE(desktop.MessagesTo(w).empty()) << w;
}

// Another program may close its window the moment the close arrives, while the walk is still on
// its way down the z-order: the windows below it are closed all the same.
TEST_F(LockDown, GetWinsReachesTheWindowsBelowOneThatClosesAtOnce) {
  const WindowId windows[] = {desktop.AddAtBottom("X", "pelto4"),
                              desktop.AddAtBottom("X", "Calculator"),
                              desktop.AddAtBottom("X", "Editor - notes.txt")};
  desktop.onMessage = [&](const Msg& m) {
    if (m.message == kWmSysCommand && m.wParam == kScClose) desktop.Remove(m.window);
  };
  Start();
  for (const WindowId w : windows) EXPECT_EQ(Count(w, kWmSysCommand, kScClose), 1) << w;
}

TEST_F(LockDown, EachChangeOfTheCountStartsOneScreenSaverAndTheTenthKeyCloses) {
  desktop.Add("ThunderRT6FormDC", "PELTO4");
  Start();
  Tick();
  EXPECT_EQ(ScreenSavers(), 0);
  library.record.KeyCount = 1;
  Tick();
  EXPECT_EQ(ScreenSavers(), 1);
  Tick();
  EXPECT_EQ(ScreenSavers(), 1) << "no change, no command";
  library.record.KeyCount = 4;  // three keys within one tick
  Tick();
  EXPECT_EQ(ScreenSavers(), 2);
  EXPECT_EQ(form->FLastKeyCount, 4u);
  library.record.KeyCount = 9;
  Tick();
  EXPECT_EQ(view->closes, 0);
  library.record.KeyCount = 10;
  Tick();
  EXPECT_EQ(ScreenSavers(), 4) << "the tenth key still starts the screen saver first";
  EXPECT_EQ(view->closes, 1);
  EXPECT_FALSE(form->Timer1().Enabled());
  const size_t before = desktop.messages.size();
  Tick();
  EXPECT_EQ(desktop.messages.size(), before) << "no tick after the close";

  form->FormDestroy();
  EXPECT_EQ(library.log.back(), "Free");
  EXPECT_EQ(library.log[library.log.size() - 2], "Stop");
  EXPECT_EQ(session.requests.size(), 1u);
  EXPECT_EQ(session.requests[0].how, platform::SessionEnd::LogOff);
  EXPECT_TRUE(session.requests[0].force);
}

TEST_F(LockDown, ClosesEveryForbiddenWindowEachTickAndEndsAfterTen) {
  desktop.Add("ThunderRT6Main", "PELTO4");
  Start();
  const char* titles[] = {"Windows NT Task Manager", "Windows Task Manager", "Windows NT Security",
                          "Windows Security",        "Shut Down Windows",    "Change Password",
                          "Log Off Windows"};
  std::vector<WindowId> forbidden;
  for (const char* t : titles) forbidden.push_back(desktop.Add("Any", t));
  forbidden.push_back(desktop.Add("ExploreWClass", "C:\\"));
  // Later Windows versions, in another language: known by class.
  forbidden.push_back(desktop.Add("TaskManagerWindow",
                                  "Gestionnaire des t\xE2"
                                  "ches"));
  forbidden.push_back(desktop.Add("CabinetWClass", "Dokumente"));
  forbidden.push_back(desktop.Add("ExplorerWClass", "/home/clinic"));
  const WindowId harmless = desktop.Add("Any", "Windows Task Manager ");
  const WindowId lookalike = desktop.Add("ExplorerWClassic", "Notes");
  Tick();
  for (const WindowId w : forbidden) EXPECT_EQ(Count(w, kWmClose, 0), 1) << w;
  EXPECT_TRUE(desktop.MessagesTo(harmless).empty());
  EXPECT_TRUE(desktop.MessagesTo(lookalike).empty());
  EXPECT_EQ(form->FClosedCount, 11);
  // The WM_CLOSE messages go out in the table's order.
  std::vector<WindowId> order;
  for (const Msg& m : desktop.messages)
    if (m.message == kWmClose) order.push_back(m.window);
  EXPECT_EQ(order, forbidden);
}

TEST_F(LockDown, ATaskManagerOpenedTenTimesIsClosedTenTimesThenTheNextTickCloses) {
  desktop.Add("ThunderRT6FormDC", "PELTO4");
  Start();
  // Each WM_CLOSE closes it; it is opened again before the next tick.
  desktop.onMessage = [this](const Msg& m) {
    if (m.message == kWmClose) desktop.Remove(m.window);
  };
  std::vector<WindowId> opened;
  for (int i = 0; i < 10; ++i) {
    opened.push_back(desktop.Add("TaskManagerWindow", "Windows Task Manager"));
    Tick();
    EXPECT_FALSE(desktop.Exists(opened.back())) << i;
    EXPECT_EQ(view->closes, 0) << i;
  }
  EXPECT_EQ(form->FClosedCount, 10);
  Tick();
  EXPECT_EQ(view->closes, 1);
}

TEST(LockDownEvents, EachWayTheLockDownEndsIsReportedOnceWithItsCounts) {
  namespace events = platform::events;
  struct Case {
    const char* what;
    bool hookAccepted;
    uint32_t keys;
    int closedWindows;
    bool interviewGoes;
    uint16_t code;
    std::vector<std::string> inserts;
  };
  const Case cases[] = {
      {"the patient finished", true, 0, 0, true, events::kLockdownInterviewGone.code, {}},
      {"ten keys", true, 10, 0, false, events::kLockdownKeys.code, {"10", "10"}},
      {"keys beyond the limit in one tick",
       true,
       13,
       0,
       false,
       events::kLockdownKeys.code,
       {"13", "10"}},
      {"ten forbidden windows", true, 0, 10, false, events::kLockdownWindows.code, {"10", "10"}},
      {"no hook", false, 0, 0, false, events::kLockdownHookFailed.code, {kHookLibraryFile}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDesktop d;
    const WindowId interview = d.Add("ThunderRT6FormDC", "PELTO4");
    testing::FakeHookLibrary lib;
    lib.acceptsHook = c.hookAccepted;
    FakeSessionControl s;
    platform::fake::FakeTimerFactory t;
    platform::fake::FakeEventLog log;
    FakeView v(d);
    TfrmSDMain f(v, d, lib, s, t);
    f.SetEventLog(log);
    f.FormCreate();
    f.FormShow();
    t.Advance(kTimerInterval);
    EXPECT_TRUE(c.hookAccepted ? log.events.empty() : v.closes == 1) << "nothing before the end";
    lib.record.KeyCount = c.keys;
    f.FClosedCount = c.closedWindows;
    if (c.interviewGoes) d.Remove(interview);
    t.Advance(kTimerInterval);
    t.Advance(kTimerInterval);
    f.FormDestroy();
    EXPECT_EQ(v.closes, 1);
    ASSERT_EQ(log.Codes(), std::vector<uint16_t>{c.code});
    EXPECT_EQ(log.events[0].inserts, c.inserts);
  }
}

TEST_F(LockDown, WaitsForTheInterviewThenGuardsItAndClosesWhenItHasGone) {
  Start();
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(view->closes, 0) << "the interview program has not appeared yet";
  EXPECT_TRUE(form->FWaitingForInterview);

  const WindowId mainOnly = desktop.Add("ThunderRT6Main", "PELTO4");
  Tick();
  EXPECT_FALSE(form->FWaitingForInterview);
  EXPECT_EQ(desktop.foregroundChanges, 0) << "only the form is brought to the front";

  const WindowId formWindow = desktop.AddAtBottom("ThunderRT6FormDC", "PELTO4");
  Tick();
  EXPECT_EQ(desktop.Foreground(), formWindow);
  EXPECT_EQ(desktop.foregroundChanges, 1);
  Tick();
  EXPECT_EQ(desktop.foregroundChanges, 1) << "already in front";

  desktop.Remove(formWindow);
  Tick();
  EXPECT_EQ(view->closes, 0) << "the application window is still there";
  desktop.Remove(mainOnly);
  Tick();
  EXPECT_EQ(view->closes, 1);
}

TEST(TaskManagerExecutable, IsKnownByItsFileNameInAnyCase) {
  EXPECT_TRUE(IsTaskManagerExecutable("taskmgr.exe"));
  EXPECT_TRUE(IsTaskManagerExecutable("Taskmgr.EXE"));
  for (const char* other : {"", "taskmgr", "taskmgr.exe.bak", "mytaskmgr.exe", "procexp.exe"})
    EXPECT_FALSE(IsTaskManagerExecutable(other)) << other;
}

TEST_F(LockDown, ClosesAndCountsTheVisibleWindowsOfTheTaskManagerProgramOnce) {
  desktop.Add("ThunderRT6FormDC", "PELTO4");
  Start();
  auto ownedBy = [this](WindowId w, const char* exe) {
    desktop.Find(w)->executable = exe;
    return w;
  };
  const WindowId renamed = ownedBy(desktop.Add("NativeHWNDHost", "Taakbeheer"), "Taskmgr.exe");
  const WindowId hidden = ownedBy(desktop.Add("Helper", "tm", false), "taskmgr.exe");
  const WindowId byClassToo =
      ownedBy(desktop.Add("TaskManagerWindow", "Windows Task Manager"), "taskmgr.exe");
  const WindowId other = ownedBy(desktop.Add("Notepad", "Task Manager notes"), "notepad.exe");
  Tick();
  EXPECT_EQ(Count(renamed, kWmClose, 0), 1);
  EXPECT_EQ(Count(byClassToo, kWmClose, 0), 1) << "closed once, by its title";
  EXPECT_TRUE(desktop.MessagesTo(hidden).empty());
  EXPECT_TRUE(desktop.MessagesTo(other).empty());
  EXPECT_EQ(form->FClosedCount, 2);
}

TEST_F(LockDown, ARestartedShellAndNewTaskBarsAreLockedAgainKeepingTheCount) {
  desktop.Add("ThunderRT6FormDC", "PELTO4");
  const WindowId oldTray = desktop.Add("Shell_TrayWnd", "");
  Start();
  EXPECT_NE(form->TaskbarCreatedMessage(), 0u);
  EXPECT_EQ(desktop.registered.count("TaskbarCreated"), 1u);
  form->FClosedCount = 3;

  // The shell restarts and broadcasts; its new task bar is locked, the count stays.
  desktop.Remove(oldTray);
  const WindowId tray = desktop.Add("Shell_TrayWnd", "");
  const WindowId start = desktop.Add("Button", "Start", true, tray);
  const WindowId icons = desktop.Add("ShellDll_DefView", "", true, desktop.Add("Progman", ""));
  form->ShellRestarted();
  EXPECT_FALSE(desktop.Find(tray)->enabled);
  EXPECT_FALSE(desktop.Find(start)->visible);
  EXPECT_EQ(desktop.Find(start)->parent, 0u);
  EXPECT_FALSE(desktop.Find(icons)->visible);
  EXPECT_EQ(form->FClosedCount, 3);

  // A task bar on a new monitor is locked on the next tick.
  const WindowId second = desktop.Add("Shell_SecondaryTrayWnd", "");
  Tick();
  EXPECT_FALSE(desktop.Find(second)->enabled);

  // A shell whose broadcast never came: its task bar is found on the tick all the same, also
  // while the old one, the first found by class, is still there.
  const WindowId quietTray = desktop.AddAtBottom("Shell_TrayWnd", "");
  const WindowId quietStart = desktop.Add("Button", "Start", true, quietTray);
  Tick();
  EXPECT_FALSE(desktop.Find(quietTray)->enabled);
  EXPECT_FALSE(desktop.Find(quietStart)->visible);
  EXPECT_EQ(form->FClosedCount, 3);
}

class FakeSystemKeyHook : public SystemKeyHook {
 public:
  bool Start(keyhook::THookRec& record) override {
    log.push_back("Start");
    started = &record;
    return installed;
  }
  bool Installed() override {
    log.push_back("Installed?");
    return installed;
  }
  bool Reinstall() override {
    log.push_back("Reinstall");
    installed = reinstalls;
    return installed;
  }
  void Stop() override { log.push_back("Stop"); }
  bool installed = true;
  bool reinstalls = true;
  keyhook::THookRec* started = nullptr;
  std::vector<std::string> log;
};

TEST_F(LockDown, TheSystemKeyHookRunsWithTheLibraryHookAndIsInstalledAgainWhenRemoved) {
  desktop.Add("ThunderRT6FormDC", "PELTO4");
  FakeSystemKeyHook keys;
  Start(&keys);
  EXPECT_EQ(keys.started, &library.record) << "its swallowed keys go to the library's count";
  Tick();
  EXPECT_EQ(keys.log, (std::vector<std::string>{"Start", "Installed?"}));

  keys.installed = false;  // the system dropped it
  Tick();
  EXPECT_EQ(keys.log.back(), "Reinstall");
  EXPECT_EQ(form->SystemKeyReinstalls, 1);
  Tick();
  EXPECT_EQ(keys.log.back(), "Installed?");

  keys.installed = false;
  keys.reinstalls = false;  // refused: tried again on each tick, the lock-down goes on
  Tick();
  Tick();
  EXPECT_EQ(form->SystemKeyReinstalls, 3);
  EXPECT_EQ(view->closes, 0);

  form->FormDestroy();
  EXPECT_EQ(keys.log.back(), "Stop");
  EXPECT_EQ(library.log[library.log.size() - 2], "Stop") << "the library's hook after it";
}

TEST_F(LockDown, TheSystemKeyHookIsNotStartedWhenTheLibraryHookFailed) {
  library.acceptsHook = false;
  FakeSystemKeyHook keys;
  Start(&keys);
  form->FormDestroy();
  EXPECT_TRUE(keys.log.empty());
}

}  // namespace
}  // namespace lockdown
