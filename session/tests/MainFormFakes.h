#pragma once
// The main window's screen and small windows for tests. Everything they are asked to do goes
// into one shared log, so a test can read the order of the steps across them.

#include <memory>
#include <string>
#include <vector>

#include "listctrls/ComboBox.h"
#include "listctrls/fake/FakeComboView.h"
#include "listctrls/fake/FakeNativeList.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeEventLog.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"
#include "platform/fake/FakeSessionControl.h"
#include "platform/fake/FakeStarter.h"
#include "platform/fake/FakeTimer.h"
#include "session/MainView.h"
#include "session/QMPELTOMain.h"
#include "session/SessionDialogs.h"
#include "session/Splash.h"
#include "session/StatusView.h"

namespace session::testing {

using Log = std::vector<std::string>;

// One combo box model over an in-memory list and edit.
struct FakeCombo {
  explicit FakeCombo(platform::TimerFactory& timers) : combo(list, view, timers) {
    view.combo = &combo;
  }
  listctrls::fake::FakeNativeList native;
  listctrls::fake::FakeComboView view;
  listctrls::TKXListBox list{native};
  listctrls::TKXComboBox combo;
};

class FakeMainView : public MainView {
 public:
  explicit FakeMainView(Log& log) : log_(log) {
    program = std::make_unique<FakeCombo>(timers);
    orderedBy = std::make_unique<FakeCombo>(timers);
    program->list.SetPieces("2");
    orderedBy->list.SetPieces("2");
    orderedBy->combo.SetLongList(true);
    orderedBy->list.Loaded();
  }

  platform::WindowId Handle() override { return handle; }
  listctrls::TKXComboBox& CboProgram() override { return program->combo; }
  listctrls::TKXComboBox& CboOrderedBy() override { return orderedBy->combo; }
  void SetPatientName(const std::string& name) override {
    patientName = name;
    log_.push_back("patient name " + name);
  }
  std::string PatientNameShown() override { return patientName; }
  void Close() override {
    ++closes;
    log_.push_back("close");
  }
  void FocusProgram() override { log_.push_back("focus program"); }
  void FocusOrderedBy() override { log_.push_back("focus ordered by"); }
  void MinimizeApplication() override { log_.push_back("minimise"); }
  void TerminateApplication() override { log_.push_back("terminate"); }
  void ProcessMessages() override { log_.push_back("process messages"); }
  void SetInputEnabled(bool enabled) override {
    inputEnabled = enabled;
    log_.push_back(enabled ? "input open" : "input closed");
  }
  bool inputEnabled = true;

  platform::fake::FakeTimerFactory timers;
  std::unique_ptr<FakeCombo> program, orderedBy;
  platform::WindowId handle = 0x77;
  std::string patientName = "NONE";
  int closes = 0;

 private:
  Log& log_;
};

class FakeDialogs : public SessionDialogs {
 public:
  explicit FakeDialogs(Log& log) : log_(log) {}
  void ShowMessage(const std::string& text) override { Note("message", text); }
  void ErrorDialog(const std::string& text) override { Note("error", text); }
  void Warning(const std::string& text) override { Note("warning", text); }
  bool WarningYesNo(const std::string& text) override {
    Note("ask", text);
    return answerYes;
  }
  void ShowException(const std::exception& error) override { Note("exception", error.what()); }

  bool answerYes = true;
  std::vector<std::string> shown;  // "kind: text", in order

 private:
  void Note(const char* kind, const std::string& text) {
    shown.push_back(std::string(kind) + ": " + text);
    log_.push_back(shown.back());
  }
  Log& log_;
};

class FakeStatusWindows : public StatusWindows {
 public:
  explicit FakeStatusWindows(Log& log) : log_(log) {}
  class View : public StatusView {
   public:
    View(Log& log) : log_(log) {}
    ~View() override { log_.push_back("status freed"); }
    void SetText(const std::string& text) override { log_.push_back("status text " + text); }
    void SetBarVisible(bool visible) override {
      log_.push_back(std::string("status bar ") + (visible ? "shown" : "hidden"));
    }
    void SetBarRange(int, int, int) override {}
    void SetBarPosition(int) override {}
    void Show() override { log_.push_back("status show"); }
    void BringToFront() override { log_.push_back("status front"); }
    void Repaint() override { log_.push_back("status repaint"); }

   private:
    Log& log_;
  };
  std::unique_ptr<StatusView> CreateStatus(bool stayOnTop) override {
    log_.push_back(std::string("status created ") + (stayOnTop ? "on top" : "ordinary"));
    return std::make_unique<View>(log_);
  }

 private:
  Log& log_;
};

class FakeSplash : public SplashControl {
 public:
  explicit FakeSplash(Log& log) : log_(log) {}
  void CloseSplashAfter(uint32_t ms) override {
    log_.push_back("splash closed after " + std::to_string(ms));
  }

 private:
  Log& log_;
};

// Every port of the main window faked, the program installed in C:\PELTO\ and the desktop
// client running; the registry is the one the broker's fakes already hold.
struct FakeMainPorts {
  explicit FakeMainPorts(platform::Registry& settings) : registry(settings) {
    files.Put("C:\\PELTO\\pelto4.exe", "");
    files.Put("C:\\PELTO\\QM_PELTO_SD.exe", "");
    client = desktop.Add("TfrmFrame", "DAXO");
  }
  MainPorts Ports() {
    return MainPorts{desktop, registry, files,         clock,  locale, sessionControl,
                     starter, dialogs,  statusWindows, splash, &events};
  }

  Log log;
  platform::Registry& registry;
  platform::fake::FakeDesktop desktop;
  platform::fake::FakeFiles files;
  platform::fake::FakeClock clock;
  platform::fake::FakeLocale locale;
  platform::fake::FakeSessionControl sessionControl;
  platform::fake::FakeStarter starter;
  FakeDialogs dialogs{log};
  FakeStatusWindows statusWindows{log};
  FakeSplash splash{log};
  platform::fake::FakeEventLog events;
  platform::WindowId client = 0;
};

}  // namespace session::testing
