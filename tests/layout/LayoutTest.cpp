// Every window of the programs, opened at the DPI the Wine prefix gives this process (the
// driver, dpi_layout.py, sets it before the run and puts it back after): each text fits its
// control, no two controls overlap where the design does not nest them, every window fits the
// screen, and the list controls' drop-down and item tip keep their rules. Each window is read
// as the program made it, before this thread handles a message the window manager could have
// sent. One line of figures for each window goes to the test's output ("layout ...").
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "broker/SignOnSettings.h"
#include "broker/tests/BrokerFixture.h"
#include "broker/win32/SignOnForms.h"
#include "dbaccess/win32/MessageForms.h"
#include "listctrls/win32/ComboBoxWin32.h"
#include "listctrls/win32/ItemTipWin32.h"
#include "lockdown/tests/FakeHookLibrary.h"
#include "lockdown/win32/SDMainForm.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"
#include "platform/fake/FakeRegistry.h"
#include "platform/fake/FakeSessionControl.h"
#include "platform/fake/FakeTimer.h"
#include "session/tests/MainFormFakes.h"
#include "session/win32/AboutForm.h"
#include "session/win32/MainForm.h"
#include "session/win32/SplashForm.h"
#include "session/win32/StatusForm.h"
#include "tests/layout/LayoutProbe.h"
#include "ui/Application.h"
#include "ui/WindowDpi.h"
#include "ui/tests/Screenshot.h"

namespace {

const ui::Dpi kDpi = ui::SystemDpi();

// Reads the window, prints its figures, and checks it; at 144 DPI a picture of it is kept.
void Check(const std::string& name, HWND window) {
  ASSERT_NE(window, nullptr) << name;
  const layout::Report report = layout::Probe(name, window);
  std::printf("layout %d %s\n", kDpi.Value(), report.Summary().c_str());
  EXPECT_TRUE(report.Clean()) << report.Summary() << "\n" << report.Details();
  if (kDpi.Value() == 96 || kDpi.Value() == 144) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    for (int i = 0; i < 20; ++i) {
      ui::Application::Instance().ProcessMessages();
      Sleep(5);
    }
    ui::testing::SaveScreenshot(window, "layout-" + name + "-" + std::to_string(kDpi.Value()));
  }
}

RECT PlaceIn(HWND control, HWND window) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

SIZE ClientOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return SIZE{r.right, r.bottom};
}

// --- QM_PELTO.exe -------------------------------------------------------------------------------

class MainWindow : public broker::testing::BrokerFixture {
 protected:
  session::testing::FakeMainPorts fakes{registry};
  session::TDM1 dm{process};
  ui::Made<session::win32::MainForm> form{dm, fakes.Ports()};
};

TEST_F(MainWindow, FitsWithItsChoicesAndPatient) {
  ASSERT_TRUE(form.CreateForm({"s=127.0.0.1", "p=9200", "d=7", "u=42", "x"}));
  const HWND window = form.ui::Window::Handle();
  EXPECT_EQ(ClientOf(window).cx, kDpi(544));
  EXPECT_EQ(ClientOf(window).cy, kDpi(200));
  form.SetPatientName("KESTRO,PATIENT SEVEN");
  form.ProgramBox().Model().List().Add("3^MORNING GROUP");
  form.ProgramBox().Model().SetItemIndex(0);
  form.OrderedByBox().Model().List().Add("42^KESTRO,CLINICIAN");
  form.OrderedByBox().Model().SetItemIndex(0);
  Check("main", window);
}

// Wine never moves a window to a display of another DPI, so the test sends the message a move
// would bring: the window takes the rectangle suggested and lays itself out at the new DPI.
TEST_F(MainWindow, MovedToADisplayOfAnotherDpiTakesTheSuggestedRectangleAndLaysOutAgain) {
  ASSERT_TRUE(form.CreateForm({"s=127.0.0.1", "p=9200", "d=7", "u=42", "x"}));
  const HWND window = form.ui::Window::Handle();
  const ui::Dpi other(kDpi.Value() == 144 ? 192 : 144);
  const SIZE outer = ui::OuterSizeForDpi(other(544), other(200), GetWindowLongA(window, GWL_STYLE),
                                         GetWindowLongA(window, GWL_EXSTYLE), true, other);
  RECT suggested{40, 30, 40 + outer.cx, 30 + outer.cy};
  SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(other.Value(), other.Value()),
               reinterpret_cast<LPARAM>(&suggested));
  RECT now{};
  GetWindowRect(window, &now);
  EXPECT_TRUE(EqualRect(&now, &suggested));
  EXPECT_EQ(form.FormDpi(), other);
  const HWND exit = FindWindowExA(window, nullptr, "Button", "E&xit");
  const RECT place = PlaceIn(exit, window);
  EXPECT_EQ(place.left, other(544 - 138));
  EXPECT_EQ(place.bottom - place.top, other(28));
  LOGFONTA lf{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(exit, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
  EXPECT_EQ(lf.lfHeight, other.FontHeight(8));
  const layout::Report report = layout::Probe("main-moved", window);
  EXPECT_TRUE(report.cut.empty() && report.overlaps.empty()) << report.Details();
}

TEST(SmallWindows, TheAboutWindowFits) {
  platform::fake::FakeFiles files;
  platform::fake::FakeLocale locale;
  ui::Made<session::win32::TAboutBox> about(files, locale);
  EXPECT_EQ(ClientOf(about.Handle()).cx, kDpi(537));
  Check("about", about.Handle());
}

TEST(SmallWindows, TheProgressWindowFitsWithEachOfItsTexts) {
  ui::Made<session::win32::TfrmStatus> status(nullptr, true);
  Check("progress", status.Handle());
  status.SetText("Converting data. Please wait...");
  Check("progress-handoff", status.Handle());
}

TEST(SmallWindows, TheSplashKeepsItsDesignAtEveryDpi) {
  ui::Made<session::win32::TfrmKestroSplash> splash;
  EXPECT_EQ(ClientOf(splash.Handle()).cx, 330);
  EXPECT_EQ(ClientOf(splash.Handle()).cy, 250);
  RECT r{};
  GetWindowRect(splash.Handle(), &r);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 330) / 2);
  // Its type is sized as at 96 DPI: the organisation's name keeps the design's height.
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(splash.Label1(), WM_GETFONT, 0, 0));
  LOGFONTA lf{};
  GetObjectA(font, sizeof(lf), &lf);
  EXPECT_EQ(lf.lfHeight, ui::Dpi(96).FontHeight(8));
  Check("splash", splash.Handle());
}

// --- the data-dictionary components' windows ----------------------------------------------------

TEST(ComponentWindows, TheErrorReportTheHelpAndTheProblemListFit) {
  dbaccess::TQDErrorObj error;
  error.ErrorNumber = "701";
  error.FileNumber = "604";
  error.FieldNumber = ".05";
  error.IENS = "12,";
  error.Text = base::TStringList{"The value is not valid.", "Use a date."};
  dbaccess::HelpObjects help;
  ui::Made<dbaccess::win32::TFrmDisplayError> report(error, true, help);
  Check("error-report", report.Handle());
  dbaccess::TQDHelpObj item;
  item.Text.Add("Answer with a date in the past.");
  ui::Made<dbaccess::win32::TFrmDisplayHelp> display(item);
  Check("help-display", display.Handle());
  ui::Made<dbaccess::win32::TfrmDataProblemList> problems;
  Check("problem-list", problems.Handle());
}

// --- the sign-on windows ------------------------------------------------------------------------

class SignOnWindows : public ::testing::Test {
 protected:
  platform::fake::FakeRegistry registry;
  broker::SignOnSettings settings{registry};
};

TEST_F(SignOnWindows, TheSignOnWindowFitsAtItsNormalSize) {
  ui::Made<broker::win32::TfrmSignon> signon(settings);
  RECT r{};
  GetWindowRect(signon.Handle(), &r);
  EXPECT_EQ(r.right - r.left, kDpi(500));
  EXPECT_EQ(r.bottom - r.top, kDpi(300));
  signon.SetServerInfo("KESTRO", "VOL", "UCI", "9200");
  signon.SetIntroText({"Welcome to the clinic's system.", "Authorised users only."});
  Check("signon", signon.Handle());
}

TEST_F(SignOnWindows, ThePropertiesDialogFits) {
  ui::Made<broker::win32::TfrmSignonProperties> properties(settings);
  Check("signon-properties", properties.Handle());
}

TEST_F(SignOnWindows, TheMessageWindowFits) {
  ui::Made<broker::win32::TfrmSignonMessage> message(
      std::vector<std::string>{"You last signed on yesterday.", "There are 3 new messages."});
  Check("signon-message", message.Handle());
}

TEST_F(SignOnWindows, TheDivisionWindowFits) {
  ui::Made<broker::win32::TfrmSelDiv> division;
  division.SetItems({"NORTH CLINIC", "SOUTH CLINIC"});
  Check("signon-division", division.Handle());
}

TEST_F(SignOnWindows, TheVerifyCodeDialogFits) {
  ui::Made<broker::win32::TfrmVCEdit> dialog;
  Check("signon-verify-code", dialog.Handle());
}

// --- QM_PELTO_SD.exe ----------------------------------------------------------------------------

TEST(LockDown, TheLockDownWindowFitsItsNotices) {
  platform::fake::FakeDesktop desktop;
  lockdown::testing::FakeHookLibrary library;
  platform::fake::FakeSessionControl session;
  platform::fake::FakeTimerFactory timers;
  ui::Made<lockdown::win32::SDMainForm> form(desktop, library, session, timers);
  ASSERT_TRUE(form.CreateForm());
  EXPECT_EQ(ClientOf(form.Handle()).cx, kDpi(379));
  EXPECT_EQ(ClientOf(form.Handle()).cy, kDpi(51));
  Check("lockdown", form.Handle());
}

// --- the list controls --------------------------------------------------------------------------

class ListControls : public ::testing::Test {
 protected:
  ListControls() {
    ui::Window::Params p{"TLayoutGallery", "List controls"};
    p.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    p.x = p.y = 20;
    p.width = kDpi(500);
    p.height = kDpi(160);
    Create(p);
    listctrls::win32::ComboOptions shortOptions;
    shortOptions.pieces = "2";
    shortCombo = Combo(11, {16, 36, 200, 22}, shortOptions);
    for (const char* line : {"1^ALPHA PROGRAM", "2^BETA PROGRAM", "3^GAMMA PROGRAM",
                             "4^A PROGRAM WITH A NAME FAR WIDER THAN THIS LIST"})
      shortCombo->Model().List().Add(line);
    listctrls::win32::ComboOptions longOptions;
    longOptions.longList = true;
    longOptions.dropDownCount = 5;
    longOptions.pieces = "2";
    longCombo = Combo(12, {240, 36, 230, 22}, longOptions);
    for (const char* line : {"1^AARON,ADA", "2^BAKER,BEN", "3^CARTER,CY", "4^DIAZ,DORA"})
      longCombo->Model().List().Add(line);
    listctrls::win32::ComboOptions checkOptions;
    checkOptions.pieces = "2";
    checkOptions.checkBoxes = true;
    checkCombo = Combo(13, {16, 80, 200, 22}, checkOptions);
    for (const char* line : {"1^MORNING", "2^AFTERNOON", "3^EVENING"})
      checkCombo->Model().List().Add(line);
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  }
  ~ListControls() override {
    shortCombo.reset();
    longCombo.reset();
    checkCombo.reset();
    DestroyWindow(Handle());
  }
  std::unique_ptr<listctrls::win32::TKXComboBoxWnd> Combo(int id, ui::Box design,
                                                          const listctrls::win32::ComboOptions& o) {
    auto combo = std::make_unique<listctrls::win32::TKXComboBoxWnd>(Handle(), id,
                                                                    ui::ToRect(kDpi(design)), o);
    return combo;
  }
  HWND Handle() const { return window_.Handle(); }
  void Create(const ui::Window::Params& p) { window_.Make(p); }

  // A plain host window for the combo boxes.
  class Host : public ui::Window {
   public:
    void Make(const Params& p) { ui::Window::Create(p); }

   protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
      LRESULT result = 0;
      if (listctrls::win32::TKXListBoxWnd::ParentMessage(Handle(), message, wParam, lParam, result))
        return result;
      return ui::Window::HandleMessage(message, wParam, lParam);
    }
  };

  Host window_;
  std::unique_ptr<listctrls::win32::TKXComboBoxWnd> shortCombo, longCombo, checkCombo;
};

// The height the control itself gives each row.
int NativeItemHeight(listctrls::win32::TKXComboBoxWnd& combo) {
  return static_cast<int>(SendMessageA(combo.ListWnd().Handle(), LB_GETITEMHEIGHT, 0, 0));
}

int HeightOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

TEST_F(ListControls, FitClosed) {
  shortCombo->Model().SetItemIndex(1);
  longCombo->Model().SetItemIndex(2);
  checkCombo->Model().List().ToggleCheck(1);
  Check("lists-closed", Handle());
}

TEST_F(ListControls, OpenListsAreRowsTimesItemHeightPlusFiveAndFit) {
  struct Case {
    const char* name;
    listctrls::win32::TKXComboBoxWnd* combo;
    int rows;
    int buttons;  // the OK and Cancel strip below the list
  } const cases[] = {{"lists-open-short", shortCombo.get(), 4, 0},
                     {"lists-open-long", longCombo.get(), 5, 0},  // DropDownCount, long mode
                     {"lists-open-checks", checkCombo.get(), 3, 21}};
  for (const Case& c : cases) {
    c.combo->Model().SetDropDownOpen(true);
    const int itemHeight = NativeItemHeight(*c.combo);
    EXPECT_EQ(itemHeight, c.combo->Model().List().ItemHeight()) << c.name;
    EXPECT_EQ(HeightOf(c.combo->ListWnd().Handle()), c.rows * itemHeight + kDpi(5)) << c.name;
    EXPECT_EQ(HeightOf(c.combo->DropPanel()), c.rows * itemHeight + kDpi(5) + kDpi(c.buttons))
        << c.name;
    Check(c.name, c.combo->DropPanel());
    c.combo->Model().SetDropDownOpen(false);
  }
}

TEST_F(ListControls, TheTipOfAWideNameIsItsTextWidthPlusFour) {
  shortCombo->Model().SetDropDownOpen(true);
  listctrls::win32::TKXListBoxWnd& list = shortCombo->ListWnd();
  const int wide = 3;
  list.ShowItemTip(wide, wide * list.ItemHeight(), false);
  listctrls::win32::TItemTip* tip = listctrls::win32::TItemTip::Instance();
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tip->Showing());
  // The text measured here, on the list's own device context, in the list's font.
  const std::string text = list.Model().ShownTextAt(wide);
  const HDC dc = GetDC(list.Handle());
  const HGDIOBJ old = SelectObject(dc, list.Font());
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(list.Handle(), dc);
  const RECT asked = tip->AskedRect();
  EXPECT_EQ(tip->TextWidth(), extent.cx);
  EXPECT_EQ(asked.right - asked.left, extent.cx + kDpi(4));
  EXPECT_EQ(asked.bottom - asked.top, list.ItemHeight());
  RECT item{};
  SendMessageA(list.Handle(), LB_GETITEMRECT, wide, reinterpret_cast<LPARAM>(&item));
  MapWindowPoints(list.Handle(), nullptr, reinterpret_cast<POINT*>(&item), 2);
  EXPECT_EQ(asked.left, item.left);
  EXPECT_EQ(asked.top, item.top);
  std::printf("layout %d tip text=%ld tip=%ld item=%d\n", kDpi.Value(), extent.cx,
              asked.right - asked.left, list.ItemHeight());
  if (kDpi.Value() == 144) ui::testing::SaveScreenshot(tip->Handle(), "layout-item-tip");
  tip->Hide();
  shortCombo->Model().SetDropDownOpen(false);
}

}  // namespace
