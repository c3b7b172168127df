// QM_PELTO.exe: the session driver. The desktop client starts it with five key=value
// arguments; a second start brings the running one forward and ends.

#include <windows.h>

#include <objbase.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "broker/BrokerProcess.h"
#include "broker/win32/Win32BrokerUi.h"
#include "broker/win32/Win32SignOnViews.h"
#include "dbaccess/win32/MessageForms.h"
#include "lockdown/LockPolicies.h"
#include "lockdown/win32/Win32LockPolicies.h"
#include "platform/CallbackErrors.h"
#include "platform/win32/LateBound.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32EventLog.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Net.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32SessionControl.h"
#include "platform/win32/Win32Starter.h"
#include "platform/win32/Win32Timer.h"
#include "session/DataModule.h"
#include "session/QMPELTOMain.h"
#include "session/SingleInstance.h"
#include "session/win32/AboutForm.h"
#include "session/win32/ApplicationWindow.h"
#include "session/win32/MainForm.h"
#include "session/win32/SplashForm.h"
#include "session/win32/StatusForm.h"
#include "session/win32/Win32SessionDialogs.h"
#include "ui/Application.h"

namespace {

std::vector<std::string> ProgramArguments() {
  std::vector<std::string> arguments;
  for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
  return arguments;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
  ui::Application& app = ui::Application::Instance();
  app.SetTitle(session::kApplicationTitle);

  platform::win32::Win32Desktop desktop;
  platform::win32::Win32Files files;
  // Before anything shows: a second start only brings the running one forward.
  platform::win32::Win32InstanceLock instanceLock;
  if (session::AnotherInstanceRuns(instanceLock, desktop, files.ExecutablePath(),
                                   session::kApplicationTitle))
    return 0;
  // A lock-down that could not restore its policies (killed, or the power gone) left them set;
  // while one still runs they are its own.
  lockdown::win32::Win32LockPolicies lockPolicies("QM_PELTO");
  platform::win32::Win32EventLog events;
  if (!lockdown::LockdownRunning(desktop))
    lockdown::RestoreLeftBehind(lockPolicies.Policies(), events, "QM_PELTO.exe");
  session::win32::ApplicationWindow applicationWindow;
  applicationWindow.CreateHidden(session::kApplicationTitle);

  platform::win32::Win32Clock clock;
  platform::win32::Win32Locale locale;
  std::unique_ptr<session::SplashControl> splash = session::win32::ShowSplash(clock);
  // Screen readers in other processes call the combo boxes' and lists' accessible objects
  // through COM: the user-interface thread is their apartment. It is set up while the splash
  // shows (its libraries take a while to load), before the main window and its controls exist.
  // COM's libraries load here, not with the program.
  platform::win32::LateBound<decltype(&CoInitializeEx)> initialiseCom("ole32.dll",
                                                                      "CoInitializeEx");
  platform::win32::LateBound<decltype(&CoUninitialize)> uninitialiseCom("ole32.dll",
                                                                        "CoUninitialize");
  const HRESULT com =
      initialiseCom ? initialiseCom.get()(nullptr, COINIT_APARTMENTTHREADED) : E_FAIL;

  platform::win32::Win32Net net;
  platform::win32::Win32Registry registry;
  platform::win32::Win32Processes processes;
  platform::win32::Win32TimerFactory timers;
  platform::win32::Win32SessionControl systemSession;
  lockdown::RestoringSessionControl sessionControl(systemSession, lockPolicies.Policies());
  platform::win32::Win32Starter starter;
  broker::win32::Win32BrokerUi brokerUi;
  broker::win32::Win32SignOnViews signOnViews(registry);
  dbaccess::win32::Win32MessageWindows messageWindows;
  dbaccess::SetMessageWindows(&messageWindows);
  session::win32::Win32SessionDialogs dialogs;
  session::win32::Win32StatusWindows statusWindows;

  // 0 once the main window ran its message loop; 1 when it could not be made, the start was
  // refused, or an error ended the start, as the lock-down program answers.
  int result = 1;
  platform::GuardCallback([&] {
    broker::BrokerProcess process(
        broker::BrokerPorts{net, registry, processes, timers, brokerUi, signOnViews});
    session::TDM1 DM1(process);
    ui::Made<session::win32::MainForm> frmQMPELTOmain(
        DM1, session::MainPorts{desktop, registry, files, clock, locale, sessionControl, starter,
                                dialogs, statusWindows, *splash, &events});
    frmQMPELTOmain.OnAbout = [&] { session::win32::ShowAbout(files, locale); };
    if (!frmQMPELTOmain.CreateForm(ProgramArguments())) return;
    statusWindows.SetOwner(frmQMPELTOmain.ui::Window::Handle());
    frmQMPELTOmain.ShowForm(showCommand);
    app.Run();
    result = 0;
  });
  dbaccess::SetMessageWindows(nullptr);
  if (SUCCEEDED(com) && uninitialiseCom) uninitialiseCom.get()();
  return result;
}
