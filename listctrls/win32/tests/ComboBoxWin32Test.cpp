#include <gtest/gtest.h>

#include <string>

#include "listctrls/fake/NameSource.h"
#include "listctrls/win32/ComboBoxWin32.h"
#include "listctrls/win32/ItemTipWin32.h"
#include "listctrls/win32/tests/TestHost.h"

using namespace listctrls;
using namespace listctrls::win32;
using namespace listctrls::win32::testing;

namespace {

fake::NameSource& Names() {
  static fake::NameSource source(fake::NameSource::Generated(100000));
  return source;
}

struct LongComboTest : ::testing::Test {
  LongComboTest() {
    Names();  // built before any window calls for it
    ComboOptions o;
    o.longList = true;
    o.dropDownCount = 5;
    o.pieces = "2";
    combo = std::make_unique<TKXComboBoxWnd>(host, 20, RECT{10, 10, 250, 40}, o);
    combo->Model().List().Loaded();
    combo->Model().OnNeedData = [](TKXComboBox& sender, const std::string& start, int direction,
                                   int) { sender.SupplyPage(Names().Page(start, direction)); };
    SetFocus(combo->Edit());
  }
  ~LongComboTest() override {
    combo.reset();
    DestroyWindow(host);
  }
  void Key(UINT vk, char c = 0) {
    SendMessageA(combo->Edit(), WM_KEYDOWN, vk, 1);
    if (c != 0) SendMessageA(combo->Edit(), WM_CHAR, static_cast<unsigned char>(c), 1);
    SendMessageA(combo->Edit(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
    Pump();
  }
  std::string TopName() {
    TKXListBox& l = combo->Model().List();
    return l.ShownTextAt(l.TopIndex());
  }
  void Thumb(int position) {
    SendMessageA(combo->DropPanel(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                 reinterpret_cast<LPARAM>(combo->ListWnd().ScrollBar()));
  }
  bool PanelVisible() { return IsWindowVisible(combo->DropPanel()) != FALSE; }

  HWND host = MakeHost("combo box test");
  std::unique_ptr<TKXComboBoxWnd> combo;
};

}  // namespace

TEST_F(LongComboTest, TypingCompletesAfterThePauseAndPagesTheList) {
  Key('S', 's');
  Key('M', 'm');
  Key('I', 'i');
  ASSERT_TRUE(WaitFor([&] { return combo->EditText().rfind("SMITH,", 0) == 0; }));
  EXPECT_EQ(combo->SelStart(), 3);
  const int held = combo->Model().List().Count();
  EXPECT_GT(held, 0);
  EXPECT_LE(held, 1044);
  EXPECT_EQ(TopName().substr(0, 5), "SMITH");
}

// "J" goes down in the edit, the focus moves to another program's window, and the key comes up
// there: once the focus is back, typing still completes after the pause.
TEST_F(LongComboTest, AKeyReleasedInAnotherWindowDoesNotHoldThePauseBack) {
  SendMessageA(combo->Edit(), WM_KEYDOWN, 'J', 1);
  SendMessageA(combo->Edit(), WM_CHAR, 'j', 1);
  const HWND other = MakeHost("another program");
  SetFocus(other);
  Pump();
  SetFocus(combo->Edit());
  Key('O', 'o');
  Key('N', 'n');
  EXPECT_TRUE(WaitFor([&] { return combo->EditText().rfind("JON", 0) == 0 &&
                                   combo->EditText().size() > 3; }))
      << combo->EditText();
  DestroyWindow(other);
}

// Under load a key's release can reach the edit before its character. The keystroke is still
// typing: nothing is searched while the keys come, and the completion lands selected a pause
// after them.
TEST_F(LongComboTest, AReleaseBeforeItsCharacterStillWaitsForThePause) {
  int requests = 0;
  combo->Model().OnNeedData = [&](TKXComboBox& sender, const std::string& start, int direction,
                                  int) {
    ++requests;
    sender.SupplyPage(Names().Page(start, direction));
  };
  for (const char c : std::string("lew")) {
    const WPARAM vk = static_cast<WPARAM>(c - 'a' + 'A');
    SendMessageA(combo->Edit(), WM_KEYDOWN, vk, 1);
    SendMessageA(combo->Edit(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
    SendMessageA(combo->Edit(), WM_CHAR, static_cast<WPARAM>(c), 1);
  }
  EXPECT_EQ(requests, 0);
  ASSERT_TRUE(WaitFor([&] { return combo->EditText() == "LEWIS,ADA 00012"; })) << combo->EditText();
  EXPECT_EQ(requests, 1);
  DWORD start = 0, end = 0;
  SendMessageA(combo->Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 3u);
  EXPECT_EQ(end, 15u);
}

TEST_F(LongComboTest, TheOwnScrollBarShowsTheTopTheBottomAndTheMiddle) {
  Key(VK_F4);
  ASSERT_TRUE(PanelVisible());
  Thumb(0);
  EXPECT_EQ(TopName(), Names().Name(0));
  Thumb(100);
  TKXListBox& l = combo->Model().List();
  EXPECT_EQ(l.ShownTextAt(l.Count() - 1), Names().Name(Names().Size() - 1));
  EXPECT_EQ(GetScrollPos(combo->ListWnd().ScrollBar(), SB_CTL), 100);
  Thumb(50);
  EXPECT_EQ(TopName().substr(0, 6), "JONES,");
  EXPECT_EQ(GetScrollPos(combo->ListWnd().ScrollBar(), SB_CTL), 51);
  const int before = l.Count();
  SendMessageA(combo->DropPanel(), WM_VSCROLL, SB_LINEUP,
               reinterpret_cast<LPARAM>(combo->ListWnd().ScrollBar()));
  EXPECT_EQ(l.Count(), before + 44) << l.TopIndex() << " " << l.PageStep();
  EXPECT_EQ(TopName().substr(0, 6), "IRWIN,");  // paged in above
}

TEST_F(LongComboTest, ThePanelOpensAndClosesByF4TheButtonAndAClickOutside) {
  Key(VK_F4);
  EXPECT_TRUE(PanelVisible());
  EXPECT_EQ(GetCapture(), combo->ListWnd().Handle());
  Key(VK_F4);
  EXPECT_FALSE(PanelVisible());

  SendMessageA(combo->DropButton(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_TRUE(PanelVisible());
  SendMessageA(combo->DropButton(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(GetCapture(), combo->ListWnd().Handle());

  // With the capture the list sees presses anywhere: one far outside closes on release.
  SendMessageA(combo->ListWnd().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-200, 500));
  SendMessageA(combo->ListWnd().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(-200, 500));
  EXPECT_FALSE(PanelVisible());
}

TEST_F(LongComboTest, AClickOnAnItemTakesIt) {
  combo->Model().StartLongList("smith");
  Key(VK_F4);
  const int h = combo->ListWnd().ItemHeight();
  SendMessageA(combo->ListWnd().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, h + 2));
  SendMessageA(combo->ListWnd().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, h + 2));
  EXPECT_FALSE(PanelVisible());
  TKXListBox& l = combo->Model().List();
  EXPECT_EQ(combo->EditText(), l.ShownTextAt(l.TopIndex() + 1));
  EXPECT_EQ(combo->Model().ItemIndex(), l.TopIndex() + 1);
}

TEST(CheckComboTest, OkAndCancelStripActOnThePress) {
  HWND host = MakeHost("check combo test");
  {
    ComboOptions o;
    o.checkBoxes = true;
    o.pieces = "2";
    TKXComboBoxWnd combo(host, 21, RECT{10, 10, 210, 40}, o);
    for (const char* s : {"1^ALPHA", "2^BETA", "3^GAMMA"}) combo.Model().List().Add(s);
    combo.Model().SetDropDownOpen(true);
    ASSERT_NE(combo.OkButton(), nullptr);
    const HWND list = combo.ListWnd().Handle();
    const int h = combo.ListWnd().ItemHeight();
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, h + 2));  // the box of BETA
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(5, h + 2));
    EXPECT_TRUE(combo.Model().DropDownOpen());  // checking keeps it open
    EXPECT_EQ(combo.EditText(), "BETA");
    RECT client;
    GetClientRect(list, &client);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, client.bottom + 8));  // OK
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(10, client.bottom + 8));
    EXPECT_FALSE(combo.Model().DropDownOpen());
    EXPECT_EQ(combo.Model().List().CheckMarkDigits(), "010");
  }
  DestroyWindow(host);
}

TEST(SimpleComboTest, TypingCompletesInTheEditOverTheListBelow) {
  HWND host = MakeHost("simple combo test");
  {
    ComboOptions o;
    o.style = TKXComboStyle::kxcsSimple;
    o.pieces = "2";
    TKXComboBoxWnd combo(host, 22, RECT{10, 10, 210, 120}, o);
    combo.Model().List().Add("1^ALPHA");
    combo.Model().List().Add("2^BETA");
    EXPECT_EQ(combo.DropPanel(), nullptr);
    EXPECT_TRUE(IsWindowVisible(combo.ListWnd().Handle()));
    SendMessageA(combo.Edit(), WM_KEYDOWN, 'B', 1);
    SendMessageA(combo.Edit(), WM_CHAR, 'b', 1);
    SendMessageA(combo.Edit(), WM_KEYUP, 'B', static_cast<LPARAM>(0xC0000001));
    EXPECT_EQ(combo.EditText(), "BETA");
    DWORD start = 0, end = 0;
    SendMessageA(combo.Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(combo.Model().ItemIndex(), 1);
    // A line taken from the list by another window reads as the full server line.
    char buffer[32] = {};
    SendMessageA(combo.ListWnd().Handle(), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, "2^BETA");
  }
  DestroyWindow(host);
}
