// The main window on the real system under Wine: its controls with their texts, its frame
// and client size, the menu, and the window filled by the show sequence from a server inside
// the test. Pictures of it go to the screenshots folder.
#include "session/win32/MainForm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "broker/tests/BrokerFixture.h"
#include "session/WindowKeys.h"
#include "session/tests/MainFormFakes.h"
#include "ui/Application.h"
#include "ui/tests/HighContrastScheme.h"
#include "ui/tests/Screenshot.h"
#include "ui/tests/WindowDriver.h"

namespace session::win32 {
namespace {

std::string MenuText(HMENU menu, int position) {
  char text[64] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// Runs this thread's messages until the window is destroyed (up to 20 s).
bool RunUntilGone(HWND window) {
  const DWORD until = GetTickCount() + 20000;
  while (IsWindow(window) && GetTickCount() < until) {
    ui::Application::Instance().ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return !IsWindow(window);
}

class MainFormWin32Test : public broker::testing::BrokerFixture {
 protected:
  MainFormWin32Test() {
    server.On("MQR LISTER",
              "BEGIN_IENs\r\n3\r\n5\r\nEND_IENs\r\nBEGIN_IDVALUES\r\n1;^1\r\nMORNING GROUP\r\n"
              "EVENING GROUP\r\nEND_IDVALUES\r\n");
    server.On("MQR GETS ENTRY DATA",
              "[BEGIN_mqDATA]\r\n2^7,^.01^E\r\nKESTRO,PATIENT SEVEN\r\n[END_mqDATA]\r\n");
    server.On("KXWU NEWPERS", "40^KESTRO,ANNA\r\n42^KESTRO,CLINICIAN\r\n44^KESTRO,ZOE\r\n");
  }

  testing::FakeMainPorts fakes{registry};
  TDM1 dm{process};
  ui::Made<MainForm> form{dm, fakes.Ports()};
  const std::vector<std::string> arguments{"s=127.0.0.1", "p=9200", "d=7", "u=42", "x"};
};

TEST_F(MainFormWin32Test, HasEveryControlWithItsTextInAFixedFrame) {
  ASSERT_TRUE(form.CreateForm(arguments));
  const HWND window = form.ui::Window::Handle();
  form.Show();
  EXPECT_EQ(ui::testing::WaitForWindow(kMainClass, kMainCaption), window);
  for (const char* text :
       {"Choose &program type:", "PEL &ordered by:", "Selected Patient:", "NONE"})
    EXPECT_NE(ui::testing::WaitForChild(window, "Static", text), nullptr) << text;
  for (const char* text : {"&Start new PEL", "E&xit"})
    EXPECT_NE(ui::testing::WaitForChild(window, "Button", text), nullptr) << text;
  EXPECT_NE(ui::testing::WaitForChild(window, "TCaptionLabel", "  Peltora-Multimedia Version"),
            nullptr);

  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 544);
  EXPECT_EQ(client.bottom, 200);
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  RECT frame{};
  GetWindowRect(window, &frame);
  EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);

  const HMENU menu = GetMenu(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(MenuText(menu, 0), "&File");
  EXPECT_EQ(MenuText(GetSubMenu(menu, 0), 0), "E&xit");
  EXPECT_EQ(MenuText(menu, 1), "&Help");
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 1)), 1);
  EXPECT_EQ(MenuText(GetSubMenu(menu, 1), 0), "&About...");
  ui::testing::SaveScreenshot(window, "main-window-empty");
}

// Tab walks the window's controls in the order of its keyboard table, round and back, and the
// table's labels stand right before their boxes, so their mnemonics reach the boxes.
TEST_F(MainFormWin32Test, TabWalksTheControlsInTheOrderOfTheKeyboardTable) {
  ASSERT_TRUE(form.CreateForm(arguments));
  const HWND window = form.ui::Window::Handle();
  form.Show();
  const auto windowOf = [&](const platform::ControlEntry& c) -> HWND {
    const std::string name = c.name;
    if (name == "cboProgram") return form.ProgramBox().Edit();
    if (name == "cboOrderedBy") return form.OrderedByBox().Edit();
    return ui::testing::FindChild(window, c.role == platform::Role::Button ? "Button" : "Static",
                                  c.text);
  };
  std::vector<HWND> expected;
  for (const platform::ControlEntry& c : kMainControls) {
    if (c.tabStop) expected.push_back(windowOf(c));
    if (c.role == platform::Role::ComboBox) {
      const HWND box = GetParent(windowOf(c));
      EXPECT_EQ(GetWindow(box, GW_HWNDPREV),
                ui::testing::FindChild(window, "Static", (&c)[-1].text))
          << c.name;
    }
  }
  ASSERT_EQ(expected.size(), 4u);
  std::vector<HWND> forward{GetNextDlgTabItem(window, nullptr, FALSE)};
  while (forward.size() < expected.size())
    forward.push_back(GetNextDlgTabItem(window, forward.back(), FALSE));
  EXPECT_EQ(forward, expected);
  EXPECT_EQ(GetNextDlgTabItem(window, expected.back(), FALSE), expected.front());
  EXPECT_EQ(GetNextDlgTabItem(window, expected.front(), TRUE), expected.back());
}

// The sunken caption strip is embossed in the face's light and shadow; in high contrast it is
// plain text in the scheme's button text, and the patient's name takes the window colours.
TEST_F(MainFormWin32Test, InHighContrastTheCaptionStripIsPlainTextInTheScheme) {
  ui::testing::HighContrastScheme scheme;
  ASSERT_TRUE(form.CreateForm(arguments));
  const HWND window = form.ui::Window::Handle();
  form.Show();
  const HWND caption =
      ui::testing::WaitForChild(window, "TCaptionLabel", "  Peltora-Multimedia Version");
  ASSERT_NE(caption, nullptr);
  RECT r{};
  GetClientRect(caption, &r);
  const std::set<COLORREF> embossed = ui::testing::Pixels(caption, r);
  EXPECT_TRUE(embossed.count(GetSysColor(COLOR_BTNSHADOW)) &&
              embossed.count(GetSysColor(COLOR_BTNHIGHLIGHT)));
  EXPECT_FALSE(embossed.count(GetSysColor(COLOR_BTNTEXT)));
  scheme.setting.on = true;
  const std::set<COLORREF> plain = ui::testing::Pixels(caption, r);
  EXPECT_TRUE(plain.count(GetSysColor(COLOR_BTNTEXT)));
  EXPECT_FALSE(plain.count(GetSysColor(COLOR_BTNSHADOW)) ||
               plain.count(GetSysColor(COLOR_BTNHIGHLIGHT)));
  ui::testing::SaveScreenshot(window, "main-window-high-contrast");
}

TEST_F(MainFormWin32Test, TheShowSequenceFillsItAndClosingLeavesTheSessionAlone) {
  ASSERT_TRUE(form.CreateForm(arguments));
  const HWND window = form.ui::Window::Handle();
  form.ShowForm(SW_SHOWNORMAL);
  EXPECT_TRUE(fakes.dialogs.shown.empty()) << fakes.dialogs.shown.front();
  EXPECT_NE(ui::testing::WaitForChild(window, "Static", "KESTRO,PATIENT SEVEN"), nullptr);
  EXPECT_EQ(form.ProgramBox().EditText(), "MORNING GROUP");
  EXPECT_EQ(form.OrderedByBox().EditText(), "KESTRO,CLINICIAN");
  ui::Application::Instance().ProcessMessages();
  ui::testing::SaveScreenshot(window, "main-window-filled");

  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the system menu's Close
  EXPECT_TRUE(RunUntilGone(window));
  EXPECT_TRUE(form.Logic().FKeepSession);
  EXPECT_TRUE(fakes.sessionControl.requests.empty());
  EXPECT_FALSE(dm.RPCBroker1.Connected());
}

// The splash's wait lets window messages run, as the real one does.
class PumpingSplash : public SplashControl {
 public:
  void CloseSplashAfter(uint32_t) override { ui::Application::Instance().ProcessMessages(); }
};

TEST_F(MainFormWin32Test, AStopOfTheFilingClosesTheWindowOnlyAfterTheLookUps) {
  fakes.files.Put("C:\\PELTO\\KestroInput.txt", "127.0.0.1\r\n");  // far too short
  PumpingSplash splash;
  MainPorts ports = fakes.Ports();
  TDM1 otherDm{process};
  ui::Made<MainForm> other{
      otherDm,
      MainPorts{ports.desktop, ports.registry, ports.files, ports.clock, ports.locale,
                ports.sessionControl, ports.starter, ports.dialogs, ports.statusWindows, splash}};
  ASSERT_TRUE(other.CreateForm(arguments));
  const HWND window = other.ui::Window::Handle();
  other.ShowForm(SW_SHOWNORMAL);
  ASSERT_TRUE(IsWindow(window));  // the close waits until the sequence is done
  EXPECT_EQ(other.PatientNameShown(), "KESTRO,PATIENT SEVEN");
  EXPECT_EQ(other.ProgramBox().EditText(), "MORNING GROUP");
  EXPECT_TRUE(RunUntilGone(window));
  EXPECT_TRUE(other.Logic().FKeepSession);
  EXPECT_TRUE(fakes.sessionControl.requests.empty());
}

}  // namespace
}  // namespace session::win32
