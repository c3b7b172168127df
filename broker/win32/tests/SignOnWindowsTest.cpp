// The sign-on windows under Wine, driven through their real controls: the sign-on logic runs
// on the test's thread against the in-process server, while a second thread plays the user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <thread>

#include "base/Piece.h"
#include "broker/CodeRows.h"
#include "broker/RPCBroker.h"
#include "broker/tests/FakeServer.h"
#include "broker/win32/SignOnForms.h"
#include "broker/win32/Win32BrokerUi.h"
#include "broker/win32/Win32SignOnViews.h"
#include "platform/fake/FakeNet.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeRegistry.h"
#include "platform/fake/FakeTimer.h"
#include "platform/win32/Win32Registry.h"
#include "ui/Application.h"
#include "ui/Help.h"
#include "ui/tests/PlayedUser.h"
#include "ui/tests/Screenshot.h"
#include "ui/tests/WindowDriver.h"

namespace broker::win32 {
namespace {

using platform::RootKey;
using testing::DecodedRequest;
using testing::FakeServer;
using ui::testing::ChildById;
using ui::testing::RectAtShow;
using ui::testing::RectOf;
using ui::testing::TextOf;
using ui::testing::User;

const char* const kInteractiveSetup = "KESTRO\r\nVOL\r\nUCI\r\n9200\r\n\r\n0\r\n";
const char* const kWrongCodes =
    "0\r\n0\r\n0\r\nNot a valid ACCESS CODE/VERIFY CODE pair.\r\n0\r\n0";
const char* const kChangeNeeded = "0\r\n0\r\n1\r\nVerify code expired\r\n0\r\n0";

std::string Plain(const std::string& scrambled) {
  std::string plain;
  Decrypt(scrambled, plain);
  return plain;
}

// ctest runs each case in a process of its own: each keeps its settings in a key of its own.
std::string TestKey() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string("Software\\Kestro\\QMTest\\") + info->test_suite_name() + "." + info->name();
}

// As the user: waits for the sign-on window, types the access code DOC1 and the given verify
// code and presses OK. The window, or null when it never came.
HWND SignOnWith(User& u, const char* verifyCode) {
  const HWND w = u.Window(kSignOnCaption);
  if (!w) return nullptr;
  u.Type(w, kAccessCodeId, "DOC1");
  u.Type(w, kVerifyCodeId, verifyCode);
  u.Click(w, "&OK");
  return w;
}

// The colour on screen near the lower right corner of the intro memo, clear of its text.
COLORREF MemoBackground(const RECT& memo) {
  const HDC screen = GetDC(nullptr);
  const COLORREF pixel = GetPixel(screen, memo.right - 30, memo.bottom - 10);
  ReleaseDC(nullptr, screen);
  return pixel;
}

class SignOnWindows : public ::testing::Test {
 protected:
  SignOnWindows() {
    ui::Application::Instance().SetTitle("PELTO");
    registry.DeleteKey(RootKey::LocalMachine, key_);
    server.AllowSilentSignOn();
    server.On("ZDS SIGNON SETUP", kInteractiveSetup);
    server.On("ZDS INTRO MSG", "Welcome to KESTRO\r\nAuthorised users only");
    net.hostsByName["KESTRO"] = {"kestro", "192.0.2.1"};
    broker.SetServer("KESTRO");
  }
  ~SignOnWindows() override {
    registry.DeleteKey(RootKey::LocalMachine, key_ + "\\Broker");
    registry.DeleteKey(RootKey::LocalMachine, key_);
  }

  // Connects on this thread; true when signed on, false on "Sign-on was not completed."
  bool Connect() {
    try {
      broker.SetConnected(true);
      return true;
    } catch (const EBrokerError& e) {
      EXPECT_EQ(e.Code(), 20004);
      EXPECT_EQ(e.Message(),
                "Error encountered.\nFunction was: \nError was: Sign-on was not completed.");
      return false;
    }
  }
  std::string Stored(const std::string& name) {
    auto key = registry.OpenKeyReadOnly(RootKey::LocalMachine, key_);
    if (key == nullptr || !key->ValueExists(name)) return "<missing>";
    return key->ReadString(name);
  }
  void Put(const std::string& name, const std::string& value) {
    registry.OpenKey(RootKey::LocalMachine, key_, true)->WriteString(name, value);
  }
  // The values of the access and verify codes the server was sent.
  std::vector<std::string> SentCodes() const {
    std::vector<std::string> codes;
    for (const auto& r : server.requests)
      if (r.procedure == "ZDS AV CODE") codes.push_back(Plain(r.params.at(0).value));
    return codes;
  }

  std::string key_ = TestKey();
  platform::win32::Win32Registry registry;
  platform::fake::FakeNet net;
  platform::fake::FakeRegistry brokerRegistry;
  platform::fake::FakeProcesses processes;
  platform::fake::FakeTimerFactory timers;
  Win32BrokerUi ui;
  Win32SignOnViews views{registry, key_, key_ + "\\Broker"};
  FakeServer server{net};
  BrokerProcess process{BrokerPorts{net, brokerRegistry, processes, timers, ui, views}};
  TRPCBroker broker{process, "RPCBroker1"};
};

TEST_F(SignOnWindows, AWrongCodeWarnsEmptiesTheFieldsAndTheRightCodesSignOnWithTheMessage) {
  int tries = 0;
  server.On("ZDS AV CODE", [&tries](const DecodedRequest&) {
    return FakeServer::Answer{++tries == 1 ? kWrongCodes
                                           : "42\r\n0\r\n0\r\n\r\n0\r\n2\r\nGood morning\r\n"
                                             "You last signed on yesterday\r\nnot shown"};
  });
  User user([](User& u) {
    const HWND w = u.Window(kSignOnCaption);
    if (!w) return;
    const HWND access = ChildById(w, kAccessCodeId);
    const HWND verify = ChildById(w, kVerifyCodeId);
    u.Check(TextOf(ChildById(w, kIntroMemoId)) == "Welcome to KESTRO\r\nAuthorised users only",
            "intro text");
    u.Check(TextOf(ChildById(w, kServerValueId)) == "KESTRO" &&
                TextOf(ChildById(w, kServerValueId + 1)) == "VOL" &&
                TextOf(ChildById(w, kServerValueId + 2)) == "UCI" &&
                TextOf(ChildById(w, kServerValueId + 3)) == "9200",
            "server boxes");
    for (const char* label :
         {"Server:", "Volume:", "UCI:", "Port:", "&Access Code:", "&Verify Code:"})
      u.Check(ui::testing::FindChild(w, "Static", label) != nullptr, label);
    u.Check(SendMessageA(access, EM_GETPASSWORDCHAR, 0, 0) == '*', "access code masked");
    u.Check(ui::testing::FocusOf(w) == access, "focus starts in the access code");
    // Letters turn upper case as they are typed.
    for (char c : std::string("ab1")) PostMessageA(access, WM_CHAR, static_cast<WPARAM>(c), 0);
    u.WaitFor([&] { return TextOf(access) == "AB1"; }, "typed access code upper-cased");
    u.Type(w, kVerifyCodeId, "WRONG");
    u.Shot(w, "signon-window");
    u.Click(w, "&OK");
    u.Check(u.Box("Warning") == "Not a valid ACCESS CODE/VERIFY CODE pair.", "warning text");
    // A busy display may hand the activation elsewhere once the box is gone: asked to be active
    // again, the window gives the focus back to the control it had.
    u.WaitFor(
        [&] {
          if (GetForegroundWindow() != w) SetForegroundWindow(w);
          return ui::testing::FocusOf(w) == access;
        },
        "focus back in the access code");
    u.Check(TextOf(access).empty() && TextOf(verify).empty(), "fields emptied");
    u.Check(IsWindowVisible(w) != FALSE, "window open for another try");

    u.Type(w, kAccessCodeId, "DOC1");
    u.Type(w, kVerifyCodeId, "PASS1");
    u.Click(w, "&OK");
    const HWND message = u.Window(kMessageCaption);
    if (!message) return;
    u.Check(TextOf(ChildById(message, kMessageMemoId)) ==
                "Good morning\r\nYou last signed on yesterday",
            "message lines");
    u.Shot(message, "signon-message");
    u.Click(message, "&Close");
  });
  EXPECT_TRUE(Connect());
  user.Join();
  EXPECT_THAT(user.problems, ::testing::IsEmpty());
  EXPECT_EQ(SentCodes(), (std::vector<std::string>{"AB1;WRONG", "DOC1;PASS1"}));
  EXPECT_TRUE(broker.Connected());
}

TEST_F(SignOnWindows, AForcedChangeKeepsTheRulesAndSignsOnWhenTheServerTakesTheNewCode) {
  server.On("ZDS AV CODE", kChangeNeeded);
  server.On("ZDS CVC", "0");
  server.On("ZDS AV HELP", "At least 8 characters");
  User user([](User& u) {
    const HWND w = SignOnWith(u, "OLDPASS");
    if (!w) return;
    u.Check(u.Box("Warning") == "You must change your VERIFY CODE at this time.", "change warning");
    const HWND d = u.Window(kVCEditCaption);
    if (!d) return;
    const HWND old = ChildById(d, kOldCodeId);
    const HWND confirm = ChildById(d, kConfirmCodeId);
    const HWND ok = ui::testing::FindChild(d, "Button", "OK");
    auto isDefault = [ok] { return (GetWindowLongA(ok, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON; };
    u.Check(TextOf(old) == "OLDPASS" && !IsWindowEnabled(old), "old code shown and disabled");
    u.Check(!isDefault(), "OK not default while fields are empty");
    u.Type(d, kNewCodeId, "NEWPASS");
    u.Check(!isDefault(), "OK not default with two fields");
    u.Type(d, kConfirmCodeId, "newpass");  // differs in case only: a mismatch
    u.Check(isDefault(), "OK default with all three fields");
    u.Shot(d, "change-verify-code");
    u.Click(d, "&Help");
    u.Check(
        u.Box("PELTO") == "Enter a new verify code and then confirm it.\r\rAt least 8 characters",
        "change help");
    u.Click(d, "OK");
    u.Check(u.Box("PELTO") ==
                "Your VERIFY code was not changed.\rThe confirmation code does not match.  Try "
                "again.\r",
            "mismatch text");
    u.WaitFor([&] { return ui::testing::FocusOf(d) == confirm; }, "focus in the confirmation");
    u.Check(TextOf(confirm).empty() && TextOf(ChildById(d, kNewCodeId)) == "NEWPASS",
            "only the confirmation emptied");
    u.Check(!isDefault(), "OK no longer default");
    u.Type(d, kNewCodeId, "OLDPASS");
    u.Type(d, kConfirmCodeId, "OLDPASS");
    u.Click(d, "OK");
    u.Check(u.Box("PELTO") ==
                "Your VERIFY code was not changed.\rThe new code is the same as the current one.\r",
            "same-code text");
    u.Check(TextOf(confirm).empty() && TextOf(ChildById(d, kNewCodeId)).empty(), "both emptied");
    u.Type(d, kNewCodeId, "NEWPASS");
    u.Type(d, kConfirmCodeId, "NEWPASS");
    u.Click(d, "OK");
    u.Check(u.Box("PELTO") == "Your VERIFY CODE has been changed", "changed text");
  });
  EXPECT_TRUE(Connect());
  user.Join();
  EXPECT_THAT(user.problems, ::testing::IsEmpty());
  std::vector<std::string> changes;
  for (const auto& r : server.requests)
    if (r.procedure == "ZDS CVC") changes.push_back(r.params.at(0).value);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(Plain(base::Piece(changes[0], "^", 2)), "NEWPASS");
  EXPECT_EQ(Plain(base::Piece(changes[0], "^", 3)), "NEWPASS");
}

TEST_F(SignOnWindows, TheFourthMismatchInARowEmptiesBothFields) {
  server.On("ZDS AV CODE", kChangeNeeded);
  User user([](User& u) {
    const HWND w = SignOnWith(u, "OLDPASS");
    if (!w) return;
    u.Box("Warning");
    const HWND d = u.Window(kVCEditCaption);
    if (!d) return;
    u.Type(d, kNewCodeId, "NEWPASS");
    for (int i = 1; i <= 4; ++i) {
      u.Type(d, kConfirmCodeId, "OTHER");
      u.Click(d, "OK");  // the click takes the focus from the field typed last
      const std::string text = u.Box("PELTO");
      u.Check(text.find(i < 4 ? "Try again." : "does not match.\r") != std::string::npos,
              "mismatch " + std::to_string(i) + ": " + text);
    }
    u.Check(TextOf(ChildById(d, kNewCodeId)).empty(), "new code emptied on the fourth");
    u.WaitFor([&] { return ui::testing::FocusOf(d) == ChildById(d, kNewCodeId); }, "focus new");
    u.Click(d, "Cancel");
  });
  EXPECT_FALSE(Connect());
  user.Join();
  EXPECT_THAT(user.problems, ::testing::IsEmpty());
}

TEST_F(SignOnWindows, ADivisionIsChosenFromTheListAndSentToTheServer) {
  server.On("ZDS AV CODE", "42\r\n0\r\n0\r\n\r\n0\r\n0");
  server.On("ZDS DIVISION GET", "2\r\n1^West Clinic^620\r\n2^East (Annex)^630");
  User user([](User& u) {
    const HWND w = SignOnWith(u, "PASS1");
    if (!w) return;
    const HWND d = u.Window(kDivisionCaption);
    if (!d) return;
    // The sign-on window is closed but not yet gone: its code fields hold nothing any more.
    u.Check(
        TextOf(ChildById(w, kAccessCodeId)).empty() && TextOf(ChildById(w, kVerifyCodeId)).empty(),
        "code fields wiped when the sign-on window closed");
    u.Check(
        ui::testing::FindChild(d, "Static", "Must Select &Division To Continue Signon!") != nullptr,
        "division label");
    const HWND list = ChildById(d, kDivisionListId);
    u.Check(SendMessageA(list, LB_GETCOUNT, 0, 0) == 2, "two divisions");
    char first[128] = {};
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
    u.Check(std::string(first) == "East (Annex) (630)", std::string("sorted first: ") + first);
    u.Shot(d, "select-division");
    u.Click(d, "&Help");
    u.Check(u.Box("PELTO") == kDivisionHelp, "division help");
    u.Click(d, "&OK");
    u.Check(u.Box("PELTO") == "A Division was not selected!", "no selection");
    // A double click on "West Clinic (620)" acts as OK.
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
  });
  EXPECT_TRUE(Connect());
  user.Join();
  EXPECT_THAT(user.problems, ::testing::IsEmpty());
  ASSERT_EQ(server.procedures.back(), "NQP CREATE CONTEXT");
  for (const auto& r : server.requests) {
    if (r.procedure == "ZDS DIVISION SET") {
      EXPECT_EQ(r.params.at(0).value, "620");
    }
  }
  EXPECT_EQ(process.chosenDivision, "West Clinic (620)");
}

TEST_F(SignOnWindows, CancelEndsTheSignOnAndClosesTheConnection) {
  User user([](User& u) {
    const HWND w = u.Window(kSignOnCaption);
    if (!w) return;
    u.Type(w, kAccessCodeId, "DOC1");
    u.Click(w, "&Cancel");
  });
  EXPECT_FALSE(Connect());
  user.Join();
  EXPECT_THAT(user.problems, ::testing::IsEmpty());
  EXPECT_FALSE(broker.Connected());
  EXPECT_EQ(server.farewells, 1);
}

// Replies that lack the lines the client reads end the sign-on cleanly.
TEST_F(SignOnWindows, ShortRepliesEndTheSignOnWithoutAHang) {
  server.On("ZDS SIGNON SETUP", "KESTRO\r\nVOL\r\nUCI");
  EXPECT_FALSE(Connect());
  EXPECT_EQ(server.farewells, 1);

  server.On("ZDS SIGNON SETUP", kInteractiveSetup);
  server.On("ZDS AV CODE", "42\r\n0");
  User user([](User& u) {
    const HWND w = SignOnWith(u, "PASS1");
    if (!w) return;
    u.Check(ui::testing::WaitGone(w), "window closed");
  });
  EXPECT_FALSE(Connect());
  user.Join();
  EXPECT_THAT(user.problems, ::testing::IsEmpty());
  EXPECT_EQ(server.farewells, 2);
}

// Where the window opens for the stored settings, on its real position and size, and what its
// closing stores. The position is the one the window had as it was shown, the program's own.
TEST_F(SignOnWindows, TheWindowOpensWhereTheSettingsSayAndClosingStoresRemember) {
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  const struct {
    const char* pos;
    const char* siz;
    RECT expected;  // left, top, width, height; left -1: centred
    int resizeTo;   // width to resize to before closing, 0 for none
    const char* storedPos;
    const char* storedSiz;
  } cases[] = {
      {nullptr, nullptr, {-1, 0, 500, 300}, 0, "0", "0"},
      {"0", "2^640^480", {-1, 0, 640, 480}, 700, "0", "2^700^500"},
      {"0", "1^abc^300", {-1, 0, 500, 300}, 0, "0", "1^abc^300"},
      {"1^100^200", "0", {200, 100, 500, 300}, 0, "1^100^200", "0"},
      {"2", "0", {-1, 0, 500, 300}, 0, "2^60^150", "0"},  // moved to 150, 60 before closing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pos ? c.pos : "none") + " / " + (c.siz ? c.siz : "none"));
    registry.DeleteKey(RootKey::LocalMachine, key_);
    if (c.pos) Put("SignonPos", c.pos);
    if (c.siz) Put("SignonSiz", c.siz);
    const RectAtShow shown(kSignOnCaption);
    bool cream = false;
    std::string fontName;
    LONG fontHeight = 0;
    User user([&](User& u) {
      const HWND w = u.Window(kSignOnCaption);
      if (!w) return;
      const HWND memo = ChildById(w, kIntroMemoId);
      LOGFONTA lf{};
      GetObjectA(reinterpret_cast<HFONT>(SendMessageA(memo, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
      fontName = lf.lfFaceName;
      fontHeight = lf.lfHeight;
      const RECT m = RectOf(memo);
      u.WaitFor([&] { return MemoBackground(m) == RGB(255, 251, 240); }, "cream background");
      cream = true;
      if (c.resizeTo) SetWindowPos(w, nullptr, 0, 0, c.resizeTo, 500, SWP_NOMOVE | SWP_NOZORDER);
      if (c.resizeTo) u.WaitFor([&] { return RectOf(w).right - RectOf(w).left == 700; }, "resized");
      if (std::string(c.storedPos) == "2^60^150") {
        SetWindowPos(w, nullptr, 150, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        u.WaitFor([&] { return RectOf(w).left == 150 && RectOf(w).top == 60; }, "moved");
      }
      u.Click(w, "&Cancel");
    });
    EXPECT_FALSE(Connect());
    user.Join();
    EXPECT_THAT(user.problems, ::testing::IsEmpty());
    const int width = c.expected.right;
    const int height = c.expected.bottom;
    ASSERT_TRUE(shown.seen);
    const RECT& seen = shown.rect;
    EXPECT_EQ(seen.right - seen.left, width);
    EXPECT_EQ(seen.bottom - seen.top, height);
    EXPECT_EQ(seen.left, c.expected.left < 0 ? (sw - width) / 2 : c.expected.left);
    EXPECT_EQ(seen.top, c.expected.left < 0 ? (sh - height) / 2 : c.expected.top);
    EXPECT_TRUE(cream);
    EXPECT_EQ(fontName, "System");
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(fontHeight, -MulDiv(14, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(Stored("SignonPos"), c.storedPos);
    EXPECT_EQ(Stored("SignonSiz"), c.storedSiz);
    EXPECT_EQ(Stored("IntroBackClr"), "0");
    EXPECT_EQ(Stored("IntroTextFont"), "System^14");
  }
}

TEST_F(SignOnWindows, PropertiesStoreTheCurrentPositionAndApplyTheWhiteBackground) {
  registry.OpenKey(RootKey::LocalMachine, key_ + "\\Broker", true)
      ->WriteString("BrokerDr", "C:\\Kestro");
  std::string helpWhileShown;
  User user([&](User& u) {
    const HWND w = u.Window(kSignOnCaption);
    if (!w) return;
    char item[64] = {};
    GetMenuStringA(GetSystemMenu(w, FALSE), kPropertiesCommand, item, sizeof(item), MF_BYCOMMAND);
    u.Check(std::string(item) == "&Properties...", std::string("system menu item: ") + item);
    helpWhileShown = ui::HelpFile();
    SetWindowPos(w, nullptr, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    u.WaitFor([&] { return RectOf(w).left == 200 && RectOf(w).top == 100; }, "moved");
    PostMessageA(w, WM_SYSCOMMAND, kPropertiesCommand, 0);
    const HWND p = u.Window(kPropertiesCaption);
    if (!p) return;
    for (const char* caption :
         {"Window &Position", "Window &Size", "Intro Text", "&Background Color"})
      u.Check(ui::testing::FindChild(p, "Button", caption) != nullptr, caption);
    u.Shot(p, "signon-properties");
    // Defaults asks first; No changes nothing.
    auto checked = [&](const char* caption) {
      return SendMessageA(ui::testing::FindChild(p, "Button", caption), BM_GETCHECK, 0, 0) ==
             BST_CHECKED;
    };
    // Defaults asks first: No changes nothing, Yes puts back Center, Normal and Cream.
    u.Click(p, "Remember");
    u.Click(p, "White");
    u.Click(p, "&Defaults");
    u.Check(
        u.Box("Warning", IDNO) == "Are you sure you want to reset all settings to their defaults?",
        "defaults question");
    u.Check(checked("White"), "No keeps the choices");
    u.Click(p, "&Defaults");
    u.Box("Warning", IDYES);
    u.WaitFor([&] { return checked("Center") && checked("Normal") && checked("Cream"); },
              "Yes sets the defaults");
    u.Click(p, "Current");
    u.Click(p, "White");
    u.WaitFor(
        [&] {
          return SendMessageA(ui::testing::FindChild(p, "Button", "White"), BM_GETCHECK, 0, 0) ==
                 BST_CHECKED;
        },
        "white chosen");
    u.Click(p, "OK");
    u.Check(ui::testing::WaitGone(p), "properties closed");
    const HWND memo = ChildById(w, kIntroMemoId);
    const RECT m = RectOf(memo);
    u.WaitFor([&] { return MemoBackground(m) == RGB(255, 255, 255); }, "white background");
    u.Click(w, "&Cancel");
  });
  EXPECT_FALSE(Connect());
  user.Join();
  EXPECT_THAT(user.problems, ::testing::IsEmpty());
  EXPECT_EQ(helpWhileShown, "C:\\Kestro\\tessiq.hlp");
  EXPECT_EQ(ui::HelpFile(), "");
  EXPECT_EQ(Stored("SignonPos"), "1^100^200");
  EXPECT_EQ(Stored("SignonSiz"), "0");
  EXPECT_EQ(Stored("IntroBackClr"), "1");
}

TEST_F(SignOnWindows, TheMessageWindowKeepsCloseCentredWhenResized) {
  server.On("ZDS AV CODE", "42\r\n0\r\n0\r\n\r\n0\r\n1\r\nHello");
  User user([](User& u) {
    const HWND w = SignOnWith(u, "PASS1");
    if (!w) return;
    const HWND m = u.Window(kMessageCaption);
    if (!m) return;
    const HWND close = ui::testing::FindChild(m, "Button", "&Close");
    u.Check(RectOf(m).right - RectOf(m).left == 435 && RectOf(m).bottom - RectOf(m).top == 300,
            "435 x 300");
    for (int width : {435, 700, 251}) {
      SetWindowPos(m, nullptr, 0, 0, width, 300, SWP_NOMOVE | SWP_NOZORDER);
      u.WaitFor(
          [&] {
            const RECT panel = RectOf(GetParent(close));
            const RECT button = RectOf(close);
            return button.left - panel.left ==
                   ((panel.right - panel.left) - (button.right - button.left)) / 2;
          },
          "Close centred at width " + std::to_string(width));
    }
    u.Click(m, "&Close");
  });
  EXPECT_TRUE(Connect());
  user.Join();
  EXPECT_THAT(user.problems, ::testing::IsEmpty());
}

// The face and size boxes of the system's font dialog.
constexpr int kFaceCombo = 0x470;
constexpr int kSizeCombo = 0x472;

TEST_F(SignOnWindows, ChangeFontStoresTheChosenFontAndTheIntroductionTakesIt) {
  std::string face;
  std::string memoFace;
  User user([&](User& u) {
    const HWND w = u.Window(kSignOnCaption);
    if (!w) return;
    PostMessageA(w, WM_SYSCOMMAND, kPropertiesCommand, 0);
    const HWND p = u.Window(kPropertiesCaption);
    if (!p) return;
    u.Click(p, "Change &Font");
    const HWND f = u.Window("Font");
    if (!f) return;
    u.Shot(f, "font-dialog");
    const HWND faces = GetDlgItem(f, kFaceCombo);
    const HWND sizes = GetDlgItem(f, kSizeCombo);
    // Some face other than the current one.
    const int count = static_cast<int>(SendMessageA(faces, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count && face.empty(); ++i) {
      char name[LF_FACESIZE + 1] = {};
      SendMessageA(faces, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
      if (std::string(name) != "System" && name[0] != '@') {
        face = name;
        SendMessageA(faces, CB_SETCURSEL, i, 0);
      }
    }
    if (!u.Check(!face.empty(), "a font to choose")) return;
    SendMessageA(f, WM_COMMAND, MAKEWPARAM(kFaceCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(faces));
    if (SendMessageA(sizes, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>("10")) == CB_ERR)
      SetWindowTextA(sizes, "10");
    SendMessageA(f, WM_COMMAND, MAKEWPARAM(kSizeCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(sizes));
    PostMessageA(f, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    u.Check(ui::testing::WaitGone(f), "font dialog closed");
    u.Click(p, "OK");
    u.Check(ui::testing::WaitGone(p), "properties closed");
    const HWND memo = ChildById(w, kIntroMemoId);
    u.WaitFor(
        [&] {
          LOGFONTA lf{};
          GetObjectA(reinterpret_cast<HFONT>(SendMessageA(memo, WM_GETFONT, 0, 0)), sizeof(lf),
                     &lf);
          memoFace = lf.lfFaceName;
          return memoFace == face;
        },
        "the introduction in the chosen font");
    u.Click(w, "&Cancel");
  });
  EXPECT_FALSE(Connect());
  user.Join();
  EXPECT_THAT(user.problems, ::testing::IsEmpty());
  EXPECT_EQ(Stored("IntroTextFont"), face + "^10");
  EXPECT_EQ(memoFace, face);
}

}  // namespace
}  // namespace broker::win32
