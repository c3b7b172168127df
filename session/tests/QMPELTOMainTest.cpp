// The main window's behaviour over fake ports, a fake screen and a server inside the test:
// creation and its refusals, the show sequence and its stops, the patient-change broadcast,
// the settings key, the hand-off with its steps in order, and every way out.
#include "session/QMPELTOMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "broker/CodeRows.h"
#include "broker/tests/BrokerFixture.h"
#include "platform/EventCatalogue.h"
#include "platform/MessageWait.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"
#include "platform/fake/FakeSessionControl.h"
#include "platform/fake/FakeStarter.h"
#include "session/tests/MainFormFakes.h"

namespace session {
namespace {

using broker::testing::DecodedRequest;
using broker::testing::FakeServer;
using testing::Log;

const std::string kFolder = "C:\\PELTO\\";

std::string ListValue(const DecodedRequest& request, const std::string& subscript) {
  if (request.params.empty()) return std::string();
  for (const auto& [key, value] : request.params[0].pairs)
    if (key == "\"" + subscript + "\"") return value;
  return std::string();
}

std::vector<std::string> FiveArguments(std::string patient = "7") {
  return {"s=127.0.0.1", "p=9200", "d=" + patient, "u=42", "x=unused"};
}

class MainFormTest : public broker::testing::BrokerFixture {
 protected:
  MainFormTest() {
    desktop.onMessage = [this](const platform::fake::FakeDesktop::Message& m) {
      log.push_back("message " + std::to_string(m.message) + " to " +
                    (m.window == client ? "client" : std::to_string(m.window)));
    };
    starter.whileRunning = [this](const platform::StartRequest& r) {
      log.push_back("run " + r.file + (r.wait ? " waiting" : ""));
    };
    server.On("MQR LISTER",
              "BEGIN_IENs\r\n3\r\n5\r\n8\r\nEND_IENs\r\nBEGIN_IDVALUES\r\n1;^1\r\n"
              "ALPHA PROGRAM\r\nBETA PROGRAM\r\nGAMMA PROGRAM\r\nEND_IDVALUES\r\n");
    server.On("MQR GETS ENTRY DATA", [this](const DecodedRequest& r) {
      const std::string file = ListValue(r, "FILE"), iens = ListValue(r, "IENS");
      log.push_back("gets " + file + " " + iens);
      const std::string name = file == "200" ? "KESTRO,CLINICIAN" : "PATIENT," + iens;
      return FakeServer::Answer{"[BEGIN_mqDATA]\r\n" + file + "^" + iens + "^.01^E\r\n" + name +
                                "\r\n[END_mqDATA]\r\n"};
    });
    server.On("KXWU NEWPERS", [this](const DecodedRequest& r) {
      log.push_back("persons from " + r.params[0].value + " " + r.params[1].value);
      return FakeServer::Answer{"40^KESTRO,ANNA\r\n42^KESTRO,CLINICIAN\r\n44^KESTRO,ZOE\r\n"};
    });
    view.orderedBy->combo.OnNeedData =
        [this](listctrls::TKXComboBox& sender, const std::string& start, int direction,
               int insertAt) { form.cboOrderedByNeedData(sender, start, direction, insertAt); };
  }

  // Creation and showing as the program does it.
  void Start(std::vector<std::string> arguments = FiveArguments()) {
    ASSERT_TRUE(form.FormCreate(arguments));
    form.FormShow();
  }
  void Destroy() { form.FormDestroy(); }
  // A hand-off that stopped before the input file: nothing written or started, the window
  // open; leaving it afterwards keeps the session.
  void ExpectStoppedBeforeTheFile() {
    EXPECT_FALSE(files.Exists(kFolder + "KestroInput.txt"));
    EXPECT_TRUE(starter.requests.empty());
    EXPECT_EQ(view.closes, 0);
    form.btnExitPELTOClick();
    Destroy();
    EXPECT_TRUE(sessionControl.requests.empty());
  }
  bool Logged(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
  // Position of the first entry, or -1.
  long At(const std::string& entry) const {
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : it - log.begin();
  }
  std::vector<std::string> Contexts() const {
    std::vector<std::string> names;
    for (const auto& r : server.requests)
      if (r.procedure == "NQP CREATE CONTEXT" && !r.params.empty()) {
        std::string plain;
        broker::Decrypt(r.params[0].value, plain);
        names.push_back(plain);
      }
    return names;
  }
  platform::fake::FakeRegistry::Value Integer(int32_t n) {
    platform::fake::FakeRegistry::Value v;
    v.type = platform::RegValueType::Integer;
    v.number = n;
    return v;
  }

  testing::FakeMainPorts fakes{registry};
  Log& log = fakes.log;
  platform::fake::FakeDesktop& desktop = fakes.desktop;
  platform::fake::FakeFiles& files = fakes.files;
  platform::fake::FakeClock& clock = fakes.clock;
  platform::fake::FakeLocale& locale = fakes.locale;
  platform::fake::FakeSessionControl& sessionControl = fakes.sessionControl;
  platform::fake::FakeStarter& starter = fakes.starter;
  testing::FakeDialogs& dialogs = fakes.dialogs;
  testing::FakeStatusWindows& statusWindows = fakes.statusWindows;
  testing::FakeSplash& splash = fakes.splash;
  const platform::WindowId client = fakes.client;
  testing::FakeMainView view{log};
  TDM1 dm{process};
  TfrmQMPELTOmain form{view, dm, fakes.Ports()};
};

// --- creation ------------------------------------------------------------------------------

TEST(LaunchArguments, TheValueRunsFromTheFirstEqualsSignToTheNextOrTheEnd) {
  const std::string longValue(10240, 'v');
  const struct {
    std::string argument, value;
  } cases[] = {{"server=host=x", "host"},
               {"host", ""},
               {"k= spaced ", " spaced "},
               {"k=", ""},
               {"=v", "v"},
               {"k==v", ""},
               {"", ""},
               {"k=" + longValue, longValue}};
  for (const auto& c : cases) EXPECT_EQ(ArgumentValue(c.argument), c.value) << c.argument;

  TUserSession session;
  EXPECT_TRUE(ReadLaunchArguments({"a=srv", "b=9200", "c=7", "d=42", "e"}, session));
  EXPECT_EQ(session.ServerName, "srv");
  EXPECT_EQ(session.ServerPort, "9200");
  EXPECT_EQ(session.PatientIEN, "7");
  EXPECT_EQ(session.UserIEN, "42");
  EXPECT_FALSE(ReadLaunchArguments({"a", "b", "c", "d"}, session));
}

TEST_F(MainFormTest, RefusedStartsShowTheirMessageAndTouchNothingElse) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    bool clientRunning;
    std::string shown;
  } cases[] = {
      {"four arguments", {"a=1", "b=2", "c=3", "d=4"}, true, kArgumentsMissingText},
      {"six arguments", {"a=1", "b=2", "c=3", "d=4", "e=5", "f=6"}, true, kArgumentsMissingText},
      {"no desktop client", FiveArguments(), false, kNoDesktopClientText},
  };
  for (const auto& c : cases) {
    Log caseLog;
    testing::FakeDialogs caseDialogs{caseLog};
    testing::FakeMainView caseView{caseLog};
    platform::fake::FakeDesktop caseDesktop;
    if (c.clientRunning) caseDesktop.Add("TfrmFrame", "DAXO");
    caseDesktop.Add("TfrmFrame", "a child", true, caseDesktop.Add("Shell", "not it"));
    TDM1 caseDm{process};
    TfrmQMPELTOmain caseForm{caseView, caseDm,
                             MainPorts{caseDesktop, registry, files, clock, locale, sessionControl,
                                       starter, caseDialogs, statusWindows, splash}};
    EXPECT_FALSE(caseForm.FormCreate(c.arguments)) << c.name;
    EXPECT_EQ(caseDialogs.shown, std::vector<std::string>{"message: " + c.shown}) << c.name;
    caseForm.FormShow();
    caseForm.FormDestroy();
    EXPECT_TRUE(caseDesktop.messages.empty()) << c.name;
  }
  EXPECT_EQ(server.connects, 0);
  EXPECT_TRUE(sessionControl.requests.empty());
  EXPECT_TRUE(starter.requests.empty());
}

TEST_F(MainFormTest, CreationKeepsTheLaunchValuesTheClientAndTheExchangeFile) {
  ASSERT_TRUE(form.FormCreate({"server=127.0.0.1=x", "port=9300", "dfn=7", "duz=42", "five"}));
  EXPECT_EQ(form.UserSession->ServerName, "127.0.0.1");
  EXPECT_EQ(form.UserSession->ServerPort, "9300");
  EXPECT_EQ(form.UserSession->PatientIEN, "7");
  EXPECT_EQ(form.UserSession->UserIEN, "42");
  EXPECT_EQ(form.FClientWindow, client);
  EXPECT_EQ(form.FPatientEventMsg, desktop.registered.at("Kestro Event - Clinical"));
  EXPECT_EQ(form.PELTOSession->Folder, kFolder);
  EXPECT_TRUE(form.PELTOSession->InterviewFound);
  EXPECT_EQ(form.PELTOFile->FileName, kFolder + "KestroInput.txt");
  EXPECT_FALSE(form.FLockdownFound);
  EXPECT_FALSE(form.FKeepSession);
  EXPECT_TRUE(dialogs.shown.empty());
}

// --- the show sequence ---------------------------------------------------------------------

TEST_F(MainFormTest, EachStopOfTheShowSequenceSaysWhyAndLeavesTheSessionAlone) {
  const struct {
    const char* name;
    const char* missingFile;
    std::string port;
    bool contextRefused;
    std::string shown;
    bool closes;
  } cases[] = {
      {"lock-down program missing", "QM_PELTO_SD.exe", "9200", false,
       std::string("error: ") + kLockdownMissingText, true},
      {"interview program missing", "pelto4.exe", "9200", false,
       std::string("error: ") + kInterviewMissingText, true},
      {"context refused", nullptr, "9200", true, std::string("error: ") + kContextRefusedText,
       true},
      {"port not a number", nullptr, "92x0", false,
       "exception: '92x0' is not a valid integer value", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log caseLog;
    testing::FakeDialogs caseDialogs{caseLog};
    testing::FakeMainView caseView{caseLog};
    platform::fake::FakeFiles caseFiles;
    for (const auto& path : files.Paths()) caseFiles.Put(path, *files.Contents(path));
    if (c.missingFile != nullptr) caseFiles.Delete(kFolder + c.missingFile);
    server.On("NQP CREATE CONTEXT", c.contextRefused ? "0" : "1");
    platform::fake::FakeSessionControl caseSession;
    {
      TDM1 caseDm{process};
      TfrmQMPELTOmain caseForm{caseView, caseDm,
                               MainPorts{desktop, registry, caseFiles, clock, locale, caseSession,
                                         starter, caseDialogs, statusWindows, splash}};
      ASSERT_TRUE(caseForm.FormCreate({"s=127.0.0.1", "p=" + c.port, "d=7", "u=42", "x"}));
      caseForm.FormShow();
      ASSERT_FALSE(caseDialogs.shown.empty());
      EXPECT_EQ(caseDialogs.shown.back(), c.shown);
      EXPECT_EQ(caseView.closes, c.closes ? 1 : 0);
      EXPECT_EQ(caseView.program->list.Count(), 0);  // the look-ups never ran
      EXPECT_EQ(caseView.patientName, "NONE");
      caseForm.FormClose();  // the posted close arrives, or the user closes the window
      caseForm.FormDestroy();
    }
    EXPECT_TRUE(caseSession.requests.empty());
  }
  EXPECT_TRUE(std::find(server.procedures.begin(), server.procedures.end(), "MQR LISTER") ==
              server.procedures.end());
}

TEST_F(MainFormTest, TheShowSequenceFillsTheWindowFromTheServer) {
  Start();
  EXPECT_EQ(dm.RPCBroker1.Server(), "127.0.0.1");
  EXPECT_EQ(dm.RPCBroker1.ListenerPort, 9200);
  EXPECT_TRUE(dm.RPCBroker1.Connected());
  EXPECT_TRUE(form.FLockdownFound);
  EXPECT_EQ(form.LMDStarterSecurity.Command, "QM_PELTO_SD.exe");
  EXPECT_EQ(form.LMDStarterSecurity.DefaultDir, kFolder);
  EXPECT_EQ(form.LMDStarterSecurity.StartOption, platform::ShowState::Minimized);
  EXPECT_FALSE(form.LMDStarterSecurity.Wait);

  const auto& programs = view.program->list;
  ASSERT_EQ(programs.Count(), 3);
  EXPECT_EQ(programs.Strings(0), "3^ALPHA PROGRAM");
  EXPECT_EQ(programs.ShownTextAt(2), "GAMMA PROGRAM");
  EXPECT_EQ(view.program->combo.ItemIndex(), 0);
  const auto lister = std::find_if(server.requests.begin(), server.requests.end(),
                                   [](const auto& r) { return r.procedure == "MQR LISTER"; });
  ASSERT_NE(lister, server.requests.end());
  EXPECT_EQ(ListValue(*lister, "FILE"), "604.26");
  EXPECT_EQ(ListValue(*lister, "FIELDS"), "1;");
  EXPECT_EQ(ListValue(*lister, "SCREEN"), "I $P(^(0),U,3)'=0");

  // The user's name starts the ordered-by list and the user is chosen in it.
  EXPECT_TRUE(Logged("gets 200 42,"));
  EXPECT_TRUE(Logged("persons from KESTRO,CLINICIAM~ 1"));  // the page just before the name
  EXPECT_EQ(view.orderedBy->combo.EntryNumberAt(view.orderedBy->combo.ItemIndex()), 42);
  // The splash goes after the look-ups, just before the patient's name is read.
  EXPECT_LT(At("gets 200 42,"), At("splash closed after 2000"));
  EXPECT_LT(At("splash closed after 2000"), At("gets 2 7,"));
  EXPECT_EQ(view.patientName, "PATIENT,7,");
  // The program's context first; the person page switches to the client's and back.
  const auto contexts = Contexts();
  EXPECT_EQ(std::vector<std::string>(contexts.end() - 3, contexts.end()),
            (std::vector<std::string>{"QM BROKER1", "KX DAXO GUI CHART", "QM BROKER1"}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormTest, TheStoredProgramIsPreselectedAndAnyUnusableValueMeansTheFirst) {
  const struct {
    const char* name;
    std::optional<platform::fake::FakeRegistry::Value> stored;
    int selected;
  } cases[] = {
      {"stored 2", Integer(2), 2},
      {"no value", std::nullopt, 0},
      {"beyond the list", Integer(5), 0},
      {"nothing chosen last time", Integer(-1), 0},
      {"a string", platform::fake::FakeRegistry::Value{platform::RegValueType::String, "2", 0}, 0}};
  for (const auto& c : cases) {
    platform::fake::FakeRegistry settings;
    if (c.stored)
      settings.Put(platform::RootKey::CurrentUser, kSettingsKey, "Program Default", *c.stored);
    Log caseLog;
    testing::FakeMainView caseView{caseLog};
    TDM1 caseDm{process};
    TfrmQMPELTOmain caseForm{caseView, caseDm,
                             MainPorts{desktop, settings, files, clock, locale, sessionControl,
                                       starter, dialogs, statusWindows, splash}};
    ASSERT_TRUE(caseForm.FormCreate(FiveArguments()));
    caseForm.FormShow();
    EXPECT_EQ(caseView.program->combo.ItemIndex(), c.selected) << c.name;
    caseForm.FormClose();
    caseForm.FormDestroy();
  }
}

TEST_F(MainFormTest, ANonNumericUserSelectsEntryOneWhenItIsListed) {
  server.On("KXWU NEWPERS", "1^KESTRO,FIRST\r\n2^KESTRO,SECOND\r\n");
  Start({"s=127.0.0.1", "p=9200", "d=7", "u=abc", "x"});
  EXPECT_EQ(view.orderedBy->combo.EntryNumberAt(view.orderedBy->combo.ItemIndex()), 1);
}

TEST_F(MainFormTest, WaitingResultsAreFiledUnderTheProgressWindowBeforeTheLookUps) {
  files.Put(kFolder + "KestroInput.txt", "127.0.0.1\r\n");
  Start();
  ASSERT_GE(At("status created on top"), 0);
  // The main window takes no input from before the progress window to its end.
  EXPECT_LT(At("input closed"), At("status created on top"));
  EXPECT_LT(At("status created on top"), At("status front"));
  EXPECT_LT(At("status front"), At("status freed"));
  EXPECT_LT(At("status freed"), At("input open"));
  EXPECT_LT(At("input open"), At("gets 200 42,"));
  EXPECT_TRUE(view.inputEnabled);
  EXPECT_EQ(view.program->list.Count(), 3);
}

// --- the patient-change broadcast ---------------------------------------------------------

TEST_F(MainFormTest, APatientChangeIsTakenOnlyFromTheDesktopClientInTheAgreedShape) {
  Start();
  const platform::WindowId restartedClient = desktop.Add("TfrmFrame", "DAXO again");
  const platform::WindowId stranger = desktop.Add("TfrmOther", "Other");
  const platform::WindowId childFrame = desktop.Add("TfrmFrame", "inner", true, stranger);
  const std::string longPatient(254 - 9, '9');
  const struct {
    const char* name;
    platform::WindowId sender;
    std::string atom;
    std::string patient;  // afterwards
  } cases[] = {
      {"another patient", client, "XPT^DAXO^9", "9"},
      {"the same patient again", client, "XPT^DAXO^9", "9"},
      {"a fourth piece", client, "XPT^DAXO^11^extra", "11"},
      {"from a restarted client", restartedClient, "XPT^DAXO^12", "12"},
      {"small letters in piece 1", client, "xpt^DAXO^13", "12"},
      {"another second piece", client, "XPT^CLINIC^13", "12"},
      {"from the window itself", view.handle, "XPT^DAXO^13", "12"},
      {"from another window", stranger, "XPT^DAXO^13", "12"},
      {"from a child window of the client class", childFrame, "XPT^DAXO^13", "12"},
      {"a name of 254 characters", client, "XPT^DAXO^" + longPatient, longPatient},
  };
  for (const auto& c : cases) {
    const size_t before = server.requests.size();
    const uint16_t atom = desktop.AddAtom(c.atom);
    EXPECT_TRUE(form.DefaultHandler(form.FPatientEventMsg, c.sender, atom)) << c.name;
    EXPECT_EQ(form.UserSession->PatientIEN, c.patient) << c.name;
    const bool lookedUp = server.requests.size() != before;
    EXPECT_EQ(lookedUp, std::string(c.name) == "another patient" ||
                            std::string(c.name) == "a fourth piece" ||
                            std::string(c.name) == "from a restarted client" ||
                            std::string(c.name) == "a name of 254 characters")
        << c.name;
    if (lookedUp) {
      EXPECT_EQ(view.patientName, "PATIENT," + c.patient + ",") << c.name;
    }
  }
  EXPECT_FALSE(
      form.DefaultHandler(form.FPatientEventMsg + 1, client, desktop.AddAtom("XPT^DAXO^1")));
  EXPECT_EQ(form.UserSession->PatientIEN, longPatient);
  EXPECT_EQ(form.FClientWindow, client);
}

// --- work that a message brings while a call waits -----------------------------------------

TEST_F(MainFormTest, WhatAMessageAsksForDuringACallWaitsOrIsDroppedAndNeverCallsInTheMiddle) {
  const struct {
    const char* name;
    std::function<void()> arrives;        // handled while the patient name's call waits
    std::vector<std::string> afterwards;  // what it did once the call was over
  } cases[] = {
      {"a patient change",
       [this] {
         form.DefaultHandler(form.FPatientEventMsg, client, desktop.AddAtom("XPT^DAXO^9"));
       },
       {"gets 2 9,", "patient name PATIENT,9,"}},
      {"a page of persons",
       [this] { form.cboOrderedByNeedData(view.orderedBy->combo, "SMITH", 1, 0); },
       {"persons from SMITH 1"}},
      {"a click on Start", [this] { form.btnStartPELTOClick(); }, {}},
      {"leaving an empty choice",
       [this] {
         view.program->view.SetEditText("");
         form.cboProgramExit();
       },
       {}},
  };
  Start();
  int outer = 20;
  for (const auto& c : cases) {
    bool played = false;
    net.OnWait = [&](platform::SocketHandle) {
      if (played) return;
      played = true;
      c.arrives();
    };
    log.clear();
    const size_t sentBefore = server.requests.size();
    // The handler that waits: a patient change of its own reads the name.
    const std::string patient = std::to_string(++outer);
    form.DefaultHandler(form.FPatientEventMsg, client, desktop.AddAtom("XPT^DAXO^" + patient));
    net.OnWait = nullptr;
    ASSERT_TRUE(played) << c.name;
    // Only the waiting handler's own call went out, and it got its own answer.
    EXPECT_EQ(server.requests.size(), sentBefore + 1) << c.name;
    EXPECT_EQ(log, (Log{"gets 2 " + patient + ",", "patient name PATIENT," + patient + ","}))
        << c.name;
    log.clear();
    form.RunDeferred();
    EXPECT_EQ(log, c.afterwards) << c.name;
    EXPECT_FALSE(form.HasDeferred()) << c.name;
    EXPECT_TRUE(dm.RPCBroker1.Connected()) << c.name;
    EXPECT_TRUE(desktop.MessagesTo(client).empty()) << c.name;
  }
}

TEST_F(MainFormTest, NothingThatWaitedRunsOnceTheWindowCloses) {
  Start();
  net.OnWait = [this](platform::SocketHandle) {
    net.OnWait = nullptr;
    form.DefaultHandler(form.FPatientEventMsg, client, desktop.AddAtom("XPT^DAXO^9"));
    form.cboOrderedByNeedData(view.orderedBy->combo, "SMITH", 1, 0);
  };
  form.DefaultHandler(form.FPatientEventMsg, client, desktop.AddAtom("XPT^DAXO^8"));
  EXPECT_TRUE(form.HasDeferred());
  form.FormClose();
  const size_t sentBefore = server.requests.size();
  form.RunDeferred();
  EXPECT_FALSE(form.HasDeferred());
  EXPECT_EQ(server.requests.size(), sentBefore);
}

TEST_F(MainFormTest, APatientChangeDuringTheInterviewIsTakenWithoutOpeningTheConnection) {
  Start();
  log.clear();
  starter.whileRunning = [this](const platform::StartRequest& r) {
    if (!r.wait) return;
    // The wait for the interview handles the broadcast; the window takes no input meanwhile.
    const platform::MessageWaitScope waiting;
    EXPECT_FALSE(view.inputEnabled);
    EXPECT_TRUE(form.DefaultHandler(form.FPatientEventMsg, client, desktop.AddAtom("XPT^DAXO^9")));
    form.btnStartPELTOClick();  // a second start, were a click to come through
  };
  const size_t sentBefore = server.requests.size();
  form.btnStartPELTOClick();
  EXPECT_EQ(form.UserSession->PatientIEN, "9");
  form.RunDeferred();
  // Only the farewell of the hand-off went out: no name was read, no sign-on made again.
  EXPECT_EQ(server.requests.size(), sentBefore);
  EXPECT_FALSE(dm.RPCBroker1.Connected());
  // The lock-down and the interview, once each: the click in the wait started nothing.
  EXPECT_EQ(starter.requests.size(), 2u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "terminate"), 1);
}

// --- the settings key ----------------------------------------------------------------------

TEST_F(MainFormTest, TheSettingsKeyIsWrittenWhenItCanBeAndReadAsZeroOtherwise) {
  form.RegWriteInt("Program Default", 4);
  EXPECT_EQ(form.RegReadInt("Program Default"), 4);
  const auto* stored =
      registry.Find(platform::RootKey::CurrentUser, kSettingsKey, "Program Default");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->type, platform::RegValueType::Integer);

  registry.Put(platform::RootKey::CurrentUser, kSettingsKey, "Text",
               {platform::RegValueType::String, "4", 0});
  EXPECT_EQ(form.RegReadInt("Text"), 0);
  EXPECT_EQ(form.RegReadInt("Missing"), 0);

  platform::fake::FakeRegistry denied;
  denied.Deny(platform::RootKey::CurrentUser, kSettingsKey);
  TDM1 otherDm{process};
  TfrmQMPELTOmain other{view, otherDm,
                        MainPorts{desktop, denied, files, clock, locale, sessionControl, starter,
                                  dialogs, statusWindows, splash}};
  other.RegWriteInt("Program Default", 4);  // skipped without a word
  EXPECT_EQ(other.RegReadInt("Program Default"), 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

// --- the person pages and the exit checks --------------------------------------------------

TEST_F(MainFormTest, APersonPageIsFetchedUnderTheDesktopClientsContext) {
  Start();
  const size_t before = server.requests.size();
  const auto lines = dm.NewPersonPage("SMITH", -1);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"40^KESTRO,ANNA", "42^KESTRO,CLINICIAN", "44^KESTRO,ZOE"}));
  std::vector<std::string> procedures;
  for (size_t i = before; i < server.requests.size(); ++i)
    procedures.push_back(server.requests[i].procedure);
  EXPECT_EQ(procedures,
            (std::vector<std::string>{"NQP CREATE CONTEXT", "KXWU NEWPERS", "NQP CREATE CONTEXT"}));
  const auto contexts = Contexts();
  EXPECT_EQ(contexts[contexts.size() - 2], "KX DAXO GUI CHART");
  EXPECT_EQ(contexts.back(), "QM BROKER1");
  const auto& call = server.requests[before + 1];
  ASSERT_EQ(call.params.size(), 2u);
  EXPECT_EQ(call.params[0].value, "SMITH");
  EXPECT_EQ(call.params[1].value, "-1");
  EXPECT_EQ(call.params[0].type, '0');
}

TEST_F(MainFormTest, LeavingAnEmptyChoiceWarnsAndReturnsTheFocus) {
  Start();
  view.program->view.SetEditText("");
  view.orderedBy->view.SetEditText("");
  log.clear();
  form.cboProgramExit();
  form.cboOrderedByExit();
  EXPECT_EQ(log, (Log{std::string("warning: ") + kNoProgramText, "focus program",
                      std::string("warning: ") + kNoOrdererText, "focus ordered by"}));
  log.clear();
  view.program->view.SetEditText("ALPHA PROGRAM");
  view.orderedBy->view.SetEditText("KESTRO,ANNA");
  form.cboProgramExit();
  form.cboOrderedByExit();
  EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                           [](const std::string& e) { return e.rfind("warning", 0) == 0; }));
}

// --- the hand-off --------------------------------------------------------------------------

TEST_F(MainFormTest, StartingAnInterviewRunsEveryStepInOrderAndEndsTheSession) {
  Start();
  view.program->combo.SetItemIndex(1);
  files.Put(kFolder + "clients.txt", "x");
  log.clear();
  form.btnStartPELTOClick();

  const auto* stored =
      registry.Find(platform::RootKey::CurrentUser, kSettingsKey, "Program Default");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->number, 1);
  const Log expected = {
      "message 274 to client",
      std::string("ask: ") + kSessionEndText,
      std::string("warning: ") + kKeyboardText,
      "input closed",
      "status created ordinary",
      "status bar hidden",
      "status text Starting PEL-TO. Please wait...",
      "status repaint",
      "status show",
      "status front",
      "run QM_PELTO_SD.exe",
      "minimise",
      "run C:\\PELTO\\PELTO4.EXE waiting",
      "status text Converting data. Please wait...",
      "status repaint",
      "process messages",
      "status freed",
      "terminate",
      "input open",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(desktop.MessagesTo(client).at(0).wParam, platform::kScClose);
  EXPECT_TRUE(desktop.MessagesTo(client).at(0).sent);
  EXPECT_FALSE(dm.RPCBroker1.Connected());
  EXPECT_EQ(server.farewells, 1);
  EXPECT_FALSE(files.Exists(kFolder + "clients.txt"));
  EXPECT_EQ(files.Contents(kFolder + "KestroInput.txt").value_or("<none>"),
            "127.0.0.1\r\nNAME^.02^`7^\r\nINTDATE^.05^3/5/2024^\r\nINTRCODE^.81^`42^\r\n"
            "ORDEREDBY^.09^`42^\r\nPROGRAM^2^`5^\r\nCLASS^.04^4^\r\nCONTACT^.07^3^\r\n"
            "SPECIAL^.11^N^\r\n");

  ASSERT_EQ(starter.requests.size(), 2u);
  const auto& lockdown = starter.requests[0];
  EXPECT_EQ(lockdown.folder, kFolder);
  EXPECT_EQ(lockdown.show, platform::ShowState::Minimized);
  EXPECT_FALSE(lockdown.wait);
  const auto& interview = starter.requests[1];
  EXPECT_EQ(interview.folder, kFolder);
  EXPECT_EQ(interview.verb, "open");
  EXPECT_EQ(interview.show, platform::ShowState::Normal);
  EXPECT_EQ(interview.owner, view.handle);

  EXPECT_FALSE(form.FKeepSession);
  Destroy();
  EXPECT_EQ(sessionControl.requests, (std::vector<platform::fake::FakeSessionControl::Request>{
                                         {platform::SessionEnd::Restart, true}}));
}

TEST_F(MainFormTest, ALockdownKilledDuringTheInterviewIsStartedAgainAndTheHandOffGoesOn) {
  Start();
  log.clear();
  starter.endsFirst = {1, 0};
  form.btnStartPELTOClick();
  EXPECT_EQ(std::count(log.begin(), log.end(), "run QM_PELTO_SD.exe"), 2);
  EXPECT_LT(At("run C:\\PELTO\\PELTO4.EXE waiting"), At("terminate"));
  ASSERT_EQ(starter.requests.size(), 3u);
  EXPECT_EQ(starter.requests[2].show, platform::ShowState::Minimized);
  EXPECT_EQ(starter.requests[2].folder, kFolder);
  EXPECT_TRUE(sessionControl.requests.empty()) << "the watchdog had no need to end it";
  Destroy();
  EXPECT_EQ(sessionControl.requests, (std::vector<platform::fake::FakeSessionControl::Request>{
                                         {platform::SessionEnd::Restart, true}}));
}

TEST_F(MainFormTest, TheHandOffStopsWithTheSessionLeftAlone) {
  const struct {
    const char* name;
    std::string patient;
    bool answerYes;
    bool clientClosed;
    bool asked;
  } cases[] = {
      {"the answer No", "7", false, true, true},
      {"no patient", "", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log caseLog;
    testing::FakeDialogs caseDialogs{caseLog};
    caseDialogs.answerYes = c.answerYes;
    testing::FakeMainView caseView{caseLog};
    platform::fake::FakeFiles caseFiles;
    for (const auto& path : files.Paths()) caseFiles.Put(path, *files.Contents(path));
    caseFiles.Put(kFolder + "clients.txt", "x");
    platform::fake::FakeDesktop caseDesktop;
    const auto caseClient = caseDesktop.Add("TfrmFrame", "DAXO");
    platform::fake::FakeSessionControl caseSession;
    platform::fake::FakeStarter caseStarter;
    TDM1 caseDm{process};
    TfrmQMPELTOmain caseForm{caseView, caseDm,
                             MainPorts{caseDesktop, registry, caseFiles, clock, locale, caseSession,
                                       caseStarter, caseDialogs, statusWindows, splash}};
    ASSERT_TRUE(caseForm.FormCreate(FiveArguments(c.patient)));
    caseForm.FormShow();
    caseForm.btnStartPELTOClick();
    EXPECT_EQ(caseDesktop.MessagesTo(caseClient).size(), c.clientClosed ? 1u : 0u);
    EXPECT_FALSE(caseDm.RPCBroker1.Connected());
    EXPECT_EQ(std::count_if(caseDialogs.shown.begin(), caseDialogs.shown.end(),
                            [](const std::string& e) { return e.rfind("ask: ", 0) == 0; }),
              c.asked ? 1 : 0);
    EXPECT_EQ(caseView.closes, 1);
    EXPECT_TRUE(caseForm.FKeepSession);
    EXPECT_TRUE(caseFiles.Exists(kFolder + "clients.txt"));
    EXPECT_FALSE(caseFiles.Exists(kFolder + "KestroInput.txt"));
    EXPECT_TRUE(caseStarter.requests.empty());
    caseForm.FormClose();
    caseForm.FormDestroy();
    EXPECT_TRUE(caseSession.requests.empty());
  }
}

TEST_F(MainFormTest, NoChosenOrdererStopsBeforeTheFileWithTheListsError) {
  server.On("KXWU NEWPERS", "");
  Start();
  view.orderedBy->view.SetEditText("NOBODY");
  ASSERT_EQ(view.orderedBy->combo.ItemIndex(), -1);
  log.clear();
  try {
    form.btnStartPELTOClick();
    FAIL() << "the hand-off went on";
  } catch (const base::Exception& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
  EXPECT_TRUE(Logged("message 274 to client"));
  EXPECT_TRUE(Logged("status show"));
  EXPECT_FALSE(Logged("status freed"));  // the progress window stays up
  ExpectStoppedBeforeTheFile();
}

TEST_F(MainFormTest, AValueThatWouldBreakTheFileStopsBeforeAnythingHappens) {
  Start();
  const uint16_t atom = desktop.AddAtom("XPT^DAXO^7\r\nPROGRAM^2^`1^");
  form.DefaultHandler(form.FPatientEventMsg, client, atom);
  ASSERT_EQ(form.UserSession->PatientIEN, "7\r\nPROGRAM");
  log.clear();
  const size_t writes = registry.writes;
  form.btnStartPELTOClick();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].rfind("error: ", 0), 0u);
  EXPECT_EQ(registry.writes, writes);
  EXPECT_TRUE(desktop.MessagesTo(client).empty());
  EXPECT_TRUE(dm.RPCBroker1.Connected());
  ExpectStoppedBeforeTheFile();
}

TEST_F(MainFormTest, UnfiledAnswersStopTheHandOffBeforeAnythingHappens) {
  Start();
  // As a filing that lost its connection leaves them; the look-ups may have run or not.
  const std::string answers = "127.0.0.1\r\nL1^.02^`7^\r\n";
  files.Put(kFolder + "KestroInput.txt", answers);
  log.clear();
  const size_t writes = registry.writes;
  form.btnStartPELTOClick();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0],
            "error: PEL-TO ERROR: The answers of an earlier interview have not been filed on the "
            "server yet. They are kept in C:\\PELTO\\KestroInput.txt.\r\n\r\nPlease restart "
            "PELTO from the DAXO Tools Menu to file them before you start a new PEL. Nothing was "
            "started.");
  EXPECT_EQ(registry.writes, writes);
  EXPECT_TRUE(desktop.MessagesTo(client).empty());
  EXPECT_TRUE(dm.RPCBroker1.Connected());
  EXPECT_EQ(files.Contents(kFolder + "KestroInput.txt"), answers);
  EXPECT_TRUE(starter.requests.empty());
  EXPECT_EQ(view.closes, 0);
}

// "Start new PEL" against each state the answers can be in: what waits to be filed (with or
// without a journal of a filing cut short) stops it and stays as it was; answers set aside by an
// earlier start are not in its way and are not touched by its clean-up.
TEST_F(MainFormTest, StartNewPELLeavesTheAnswersOfEveryStateAsTheyWere) {
  const std::string answersFile = kFolder + "KestroInput.txt";
  const std::string journalFile = kFolder + "KestroInput.journal";
  const std::string asideFile = kFolder + "KestroInput-20240305-140709.rejected.txt";
  const std::string answers = "127.0.0.1\r\nL1^.02^`7^\r\n";
  const std::string journal =
      "QM_PELTO FILING JOURNAL 1\r\nSERVER=127.0.0.1\r\nANSWERS=24,00000000\r\nRECORD=5678\r\n"
      "STEP=SENT\r\n";
  const struct {
    const char* state;
    std::vector<std::pair<std::string, std::string>> files;
    bool started;
  } rows[] = {
      {"waiting", {{answersFile, answers}}, false},
      {"half filed", {{answersFile, answers}, {journalFile, journal}}, false},
      {"set aside", {{asideFile, answers}}, true},
  };
  // One window for all rows: a refused start changes nothing, and the one that starts is last.
  Start();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    for (const std::string& path : {answersFile, journalFile, asideFile}) files.Delete(path);
    for (const auto& [path, text] : row.files) files.Put(path, text);
    form.btnStartPELTOClick();
    EXPECT_EQ(!starter.requests.empty(), row.started);
    for (const auto& [path, text] : row.files) EXPECT_EQ(files.Contents(path), text) << path;
  }
}

TEST_F(MainFormTest, AnInterviewThatCannotStartIsListedAndTheSessionLeftAlone) {
  Start();
  starter.errors[kFolder + "PELTO4.EXE"] = platform::kStartFileNotFound;
  form.btnStartPELTOClick();
  EXPECT_EQ(files.Contents("errorlist.txt").value_or("<none>"),
            "PEL-TO Fatal Error: Unable to run PELTO4.EXE\r\n");
  EXPECT_TRUE(form.FKeepSession);
  EXPECT_EQ(view.closes, 1);
  EXPECT_TRUE(Logged("run QM_PELTO_SD.exe"));  // the lock-down stays: it ends the session itself
  form.FormClose();
  Destroy();
  EXPECT_TRUE(sessionControl.requests.empty());
}

TEST_F(MainFormTest, EveryCloseKeepsTheSessionAndDestructionDisconnects) {
  Start();
  EXPECT_FALSE(form.FKeepSession);
  form.FormClose();  // close box, system menu, Alt+F4
  EXPECT_TRUE(form.FKeepSession);
  form.FKeepSession = false;
  form.btnExitPELTOClick();
  EXPECT_TRUE(form.FKeepSession);
  EXPECT_EQ(view.closes, 1);
  Destroy();
  EXPECT_FALSE(dm.RPCBroker1.Connected());
  EXPECT_EQ(server.farewells, 1);
  EXPECT_EQ(form.UserSession, nullptr);
  EXPECT_EQ(form.PELTOFile, nullptr);
  EXPECT_EQ(form.PELTOSession, nullptr);
  EXPECT_TRUE(sessionControl.requests.empty());
}

// --- the event log -------------------------------------------------------------------------

TEST_F(MainFormTest, TheEventsOfRefusedStartsAndOfAHandOffSayWhatHappenedButNotForWhom) {
  namespace events = platform::events;
  platform::fake::FakeEventLog& reported = fakes.events;
  {
    TDM1 otherDm{process};
    testing::FakeMainView otherView{log};
    TfrmQMPELTOmain refused{otherView, otherDm, fakes.Ports()};
    EXPECT_FALSE(refused.FormCreate({"a=1", "b=2", "c=3", "d=4"}));
  }
  desktop.Remove(client);
  {
    TDM1 otherDm{process};
    testing::FakeMainView otherView{log};
    TfrmQMPELTOmain refused{otherView, otherDm, fakes.Ports()};
    EXPECT_FALSE(refused.FormCreate(FiveArguments()));
  }
  ASSERT_EQ(reported.Codes(),
            (std::vector<uint16_t>{events::kArgumentsMissing.code, events::kNoDesktopClient.code}));
  EXPECT_EQ(reported.events[0].inserts, std::vector<std::string>{"4"});

  reported.events.clear();
  desktop.Add("TfrmFrame", "DAXO");
  Start();
  view.program->combo.SetItemIndex(1);
  form.btnStartPELTOClick();
  ASSERT_EQ(reported.Codes(),
            (std::vector<uint16_t>{events::kHandOffStarted.code, events::kInterviewEnded.code}));
  EXPECT_EQ(reported.events[0].inserts,
            (std::vector<std::string>{"KestroInput.txt", "started", "PELTO4.EXE"}));
  for (const auto& event : reported.events) {
    EXPECT_EQ(event.text.find("PATIENT"), std::string::npos) << event.text;
    for (const std::string& insert : event.inserts)
      for (const std::string& number : {form.UserSession->PatientIEN, form.UserSession->UserIEN})
        EXPECT_EQ(insert.find(number), std::string::npos) << insert;
  }
}

TEST_F(MainFormTest, AnInterviewThatCannotStartIsAnErrorEventAfterTheHandOffStarted) {
  Start();
  starter.errors[kFolder + "PELTO4.EXE"] = platform::kStartFileNotFound;
  form.btnStartPELTOClick();
  ASSERT_EQ(fakes.events.Codes(),
            (std::vector<uint16_t>{platform::events::kHandOffStarted.code,
                                   platform::events::kInterviewNotStarted.code}));
  EXPECT_EQ(fakes.events.events[1].inserts,
            (std::vector<std::string>{"PELTO4.EXE", std::to_string(platform::kStartFileNotFound),
                                      "errorlist.txt"}));
}

}  // namespace
}  // namespace session
