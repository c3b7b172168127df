#include <gtest/gtest.h>
#include <oleacc.h>

#include <set>
#include <string>

#include "listctrls/fake/NameSource.h"
#include "listctrls/win32/ItemTipWin32.h"
#include "listctrls/win32/ListBoxWin32.h"
#include "listctrls/win32/tests/TestHost.h"
#include "ui/tests/HighContrastScheme.h"

using namespace listctrls;
using namespace listctrls::win32;
using namespace listctrls::win32::testing;

namespace {

std::string GetText(HWND list, int i) {
  const LRESULT n = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  if (n < 0) return "(error)";
  std::string s(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

struct ListBoxWin32Test : ::testing::Test {
  HWND host = MakeHost("list box test");
  ~ListBoxWin32Test() override { DestroyWindow(host); }
};

}  // namespace

TEST_F(ListBoxWin32Test, ItemMessagesAnswerFullTextsAndUserValues) {
  TKXListBoxWnd list(host, 10, RECT{10, 10, 210, 150}, false);
  list.Model().SetPieces("2");
  const HWND h = list.Handle();
  EXPECT_EQ(SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1^ALPHA")), 0);
  EXPECT_EQ(SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("2^BETA")), 1);
  EXPECT_EQ(SendMessageA(h, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("3^GAMMA")), 0);
  EXPECT_EQ(GetText(h, 0), "3^GAMMA");
  EXPECT_EQ(list.Model().ShownTextAt(0), "GAMMA");  // what the control itself holds
  EXPECT_EQ(SendMessageA(h, LB_GETTEXTLEN, 2, 0), 6);
  SendMessageA(h, LB_SETITEMDATA, 1, 4711);
  EXPECT_EQ(SendMessageA(h, LB_GETITEMDATA, 1, 0), 4711);
  EXPECT_EQ(SendMessageA(h, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(GetText(h, 0), "1^ALPHA");
  EXPECT_EQ(SendMessageA(h, LB_GETTEXTLEN, 5, 0), LB_ERR);
  EXPECT_EQ(list.Model().SelectPrefix("be"), 1);
  EXPECT_EQ(SendMessageA(h, LB_GETCURSEL, 0, 0), 1);
  SendMessageA(h, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ListBoxWin32Test, KeysMoveTheOwnFocusItem) {
  TKXListBoxWnd list(host, 10, RECT{10, 10, 210, 150}, false);
  for (const char* s : {"A", "B", "C", "D"}) list.Model().Add(s);
  SendMessageA(list.Handle(), WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(list.Model().FocusIndex(), 3);
  SendMessageA(list.Handle(), WM_KEYDOWN, VK_HOME, 0);
  SendMessageA(list.Handle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(list.Model().FocusIndex(), 1);
  EXPECT_EQ(SendMessageA(list.Handle(), LB_GETCURSEL, 0, 0), LB_ERR);  // focus is not selection
  SendMessageA(list.Handle(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(SendMessageA(list.Handle(), LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListBoxWin32Test, HiddenSynonymsGetNoHeight) {
  TKXListBoxWnd list(host, 10, RECT{10, 10, 210, 150}, true);
  list.Model().SetHideSynonyms(true);
  list.Model().Add("JONES,ANN");
  list.Model().Add("JONES <JJ>");
  EXPECT_GT(SendMessageA(list.Handle(), LB_GETITEMHEIGHT, 0, 0), 0);
  EXPECT_LE(SendMessageA(list.Handle(), LB_GETITEMHEIGHT, 1, 0), 1);
  EXPECT_EQ(list.ItemHeightAt(1), 0);
  EXPECT_NE(list.ScrollBar(), nullptr);
}

TEST_F(ListBoxWin32Test, CheckBoxPicturesComeFromTheResources) {
  for (bool flat : {false, true}) {
    for (int state : {0, 1, 2}) {
      BITMAP bm{};
      HBITMAP b = CheckBitmap(flat, state);
      ASSERT_NE(b, nullptr) << flat << state;
      GetObjectA(b, sizeof bm, &bm);
      EXPECT_EQ(bm.bmWidth, 13);
      EXPECT_EQ(bm.bmHeight, 13);
    }
    EXPECT_EQ(CheckBitmap(flat, 3), nullptr);
  }
}

// The check-box pictures, the tip's own colour and the keyboard's focus frame give way to the
// user's scheme in high contrast, and come back when it is off.
TEST_F(ListBoxWin32Test, InHighContrastBoxesTipsAndTheFocusFrameTakeTheSchemeColours) {
  ui::testing::HighContrastScheme scheme;
  using ui::testing::Pixels;
  TKXListBoxWnd list(host, 10, RECT{10, 10, 210, 150}, false);
  list.Model().SetCheckBoxes(true);
  list.Model().Add("CHECKED");
  list.Model().Add("UNCHECKED");
  list.Model().SetCheckMarks(0, 1);
  list.ItemTipColor = RGB(255, 0, 255);
  RECT row{};
  SendMessageA(list.Handle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  const int boxTop = row.top + (row.bottom - row.top - 13) / 2;
  const RECT box{row.left + 1, boxTop, row.left + 14, boxTop + 13};

  const std::set<COLORREF> pictured = Pixels(list.Handle(), box);
  scheme.setting.on = true;
  const std::set<COLORREF> drawn = Pixels(list.Handle(), box);
  EXPECT_NE(pictured, drawn);
  EXPECT_GT(drawn.size(), 1u);  // a box, not a blank
  for (COLORREF c : drawn) EXPECT_TRUE(scheme.InScheme(c)) << std::hex << c;

  const auto tipBackground = [&] {
    list.ShowItemTip(1, row.bottom - row.top, false);
    TItemTip* tip = TItemTip::Instance();
    const std::set<COLORREF> corner = Pixels(tip->Handle(), RECT{1, 1, 2, 2});
    tip->Hide();
    return *corner.begin();
  };
  EXPECT_EQ(tipBackground(), GetSysColor(COLOR_INFOBK));
  scheme.setting.on = false;
  EXPECT_EQ(tipBackground(), RGB(255, 0, 255));

  // In a combo box the keys reach the list through the edit, which keeps the focus: the frame
  // follows the list's own focus item all the same.
  const HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 220, 10, 80, 20, host,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
  list.hostWindow = edit;
  SetFocus(edit);
  RECT second{};
  SendMessageA(list.Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  const RECT edge{second.left, second.top, second.right, second.top + 1};
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(Pixels(list.Handle(), edge), std::set<COLORREF>{background});
  list.Model().MoveFocus(1);
  EXPECT_GT(Pixels(list.Handle(), edge).size(), 1u);
  list.hostWindow = nullptr;
  DestroyWindow(edit);
}

namespace {

struct Row {
  std::string name;
  LONG state;
  bool operator==(const Row&) const = default;
};

// The rows of a list as a screen reader gets them from the list's accessible object.
std::vector<Row> ReaderRows(HWND list) {
  std::vector<Row> rows;
  IAccessible* acc = nullptr;
  if (FAILED(AccessibleObjectFromWindow(list, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&acc))))
    return rows;
  LONG count = 0;
  acc->get_accChildCount(&count);
  for (LONG i = 1; i <= count; ++i) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = i;
    BSTR name = nullptr;
    acc->get_accName(child, &name);
    VARIANT state;
    VariantInit(&state);
    acc->get_accState(child, &state);
    char text[256] = {};
    WideCharToMultiByte(CP_ACP, 0, name != nullptr ? name : L"", -1, text, sizeof text, nullptr,
                        nullptr);
    SysFreeString(name);
    // Only the states this test is about.
    rows.push_back({text, state.lVal & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_CHECKED |
                                        STATE_SYSTEM_MIXED | STATE_SYSTEM_INVISIBLE)});
  }
  acc->Release();
  return rows;
}

}  // namespace

// A reader hears each row by the text it shows, never the whole server line, with its
// selection, its check box and a hidden synonym as invisible.
TEST_F(ListBoxWin32Test, AReaderHearsTheShownTextsChecksSelectionAndHiddenSynonyms) {
  CoInitialize(nullptr);
  {
    // The 64-bit Wine of the test machine gives no accessible object even for the system's own
    // controls: there is nothing of ours to test then.
    const HWND plain = CreateWindowA("STATIC", "plain", WS_CHILD, 0, 0, 10, 10, host, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    IAccessible* acc = nullptr;
    const bool given = SUCCEEDED(AccessibleObjectFromWindow(plain, OBJID_CLIENT, IID_IAccessible,
                                                            reinterpret_cast<void**>(&acc)));
    if (acc != nullptr) acc->Release();
    DestroyWindow(plain);
    if (!given) {
      CoUninitialize();
      GTEST_SKIP() << "the system gives no accessible objects here";
    }
  }
  {
    TKXListBoxWnd list(host, 10, RECT{10, 10, 210, 150}, true);
    list.Model().SetPieces("2");
    list.Model().SetHideSynonyms(true);
    for (const char* line : {"7^ADAMS,ANN", "8^JONES <JJ>", "9^JONES,JANE"}) list.Model().Add(line);
    list.Model().SetItemIndex(2);
    EXPECT_EQ(ReaderRows(list.Handle()), (std::vector<Row>{{"ADAMS,ANN", 0},
                                                           {"JONES <JJ>", STATE_SYSTEM_INVISIBLE},
                                                           {"JONES,JANE", STATE_SYSTEM_SELECTED}}));
  }
  {
    TKXListBoxWnd list(host, 11, RECT{10, 10, 210, 150}, false);
    list.Model().SetCheckBoxes(true);
    list.Model().AllowGrayed = true;
    for (const char* line : {"NONE", "CHECKED", "GRAYED"}) list.Model().Add(line);
    list.Model().SetCheckMarks(1, 1);
    list.Model().SetCheckMarks(2, 2);
    EXPECT_EQ(ReaderRows(list.Handle()),
              (std::vector<Row>{
                  {"NONE", 0}, {"CHECKED", STATE_SYSTEM_CHECKED}, {"GRAYED", STATE_SYSTEM_MIXED}}));
  }
  CoUninitialize();
}

TEST_F(ListBoxWin32Test, TheTipShowsAWideItemWholeAndGoesWithTheLastList) {
  {
    TKXListBoxWnd list(host, 10, RECT{10, 10, 110, 150}, false);
    TKXListBoxWnd other(host, 11, RECT{120, 10, 220, 150}, false);
    EXPECT_TRUE(TItemTip::HookInstalled());
    const std::string wide = "A NAME MUCH WIDER THAN THE LIST ITSELF, WITH MORE";
    list.Model().Add("SHORT");
    list.Model().Add(wide);
    list.ShowItemTip(1, 0, false);
    TItemTip* tip = TItemTip::Instance();
    ASSERT_TRUE(tip->Showing());
    RECT r;
    GetWindowRect(tip->Handle(), &r);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, list.Font());
    SIZE size;
    GetTextExtentPoint32A(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(r.right - r.left, size.cx + 4);
    list.ShowItemTip(0, 0, false);
    GetWindowRect(tip->Handle(), &r);
    RECT client;
    GetClientRect(list.Handle(), &client);
    EXPECT_EQ(r.right - r.left, client.right);
    // A key press in the thread hides it.
    keybd_event(VK_SHIFT, 0, 0, 0);
    keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_TRUE(WaitFor([&] { return !tip->Showing(); }, 5000));
  }
  EXPECT_FALSE(TItemTip::HookInstalled());
  EXPECT_EQ(TItemTip::Instance(), nullptr);
}

// Paging inserts, appends and drops many items through the control; the platform's own
// item messages during ours must not see the full strings.
TEST_F(ListBoxWin32Test, PagingThroughTheControlKeepsTextsAndRecords) {
  fake::NameSource src(fake::NameSource::Generated(2000));
  TKXListBoxWnd list(host, 10, RECT{10, 10, 210, 150}, true);
  list.Model().SetPieces("2");
  list.Model().OnNeedData = [&](const std::string& s, int d, int) {
    list.Model().SupplyPage(src.Page(s, d));
  };
  for (int p : {0, 100, 50, 100}) list.Model().LongScroll(TScrollCode::scPosition, p);
  ASSERT_EQ(list.Count(), 44);
  EXPECT_EQ(list.Model().ShownTextAt(43), src.Name(src.Size() - 1));
  EXPECT_EQ(GetText(list.Handle(), 43).substr(GetText(list.Handle(), 43).find('^') + 1),
            src.Name(src.Size() - 1));
}
