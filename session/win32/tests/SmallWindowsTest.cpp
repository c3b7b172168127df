// The splash, progress and about windows under Wine: what each shows and where it put it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "base/StringList.h"
#include "base/Strings.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Files.h"
#include "session/win32/AboutForm.h"
#include "session/win32/SplashForm.h"
#include "session/win32/StatusForm.h"
#include "session/win32/VersionResource.h"
#include "ui/Application.h"
#include "ui/tests/Screenshot.h"
#include "ui/tests/WindowDriver.h"

namespace session::win32 {
namespace {

std::string TextOf(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return SIZE{r.right, r.bottom};
}

RECT PlaceInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A window inside this one, however deep, by its control id.
HWND Descendant(HWND window, int id) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == id) return child;
    if (const HWND inner = Descendant(child, id)) return inner;
  }
  return nullptr;
}

RECT PlaceIn(HWND control, HWND window) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// How many pixels of the screen inside the control's rectangle have this colour, give or take
// a little: what the program drew there.
int PixelsOf(HWND control, COLORREF colour) {
  RECT r{};
  GetWindowRect(control, &r);
  const HDC screen = GetDC(nullptr);
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = GetPixel(screen, x, y);
      if (std::abs(GetRValue(c) - GetRValue(colour)) < 40 &&
          std::abs(GetGValue(c) - GetGValue(colour)) < 40 &&
          std::abs(GetBValue(c) - GetBValue(colour)) < 40)
        ++count;
    }
  }
  ReleaseDC(nullptr, screen);
  return count;
}

bool TopMost(HWND window) {
  return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Lets the windows of this thread paint before a picture is taken of them.
void Pump() {
  for (int i = 0; i < 20; ++i) {
    ui::Application::Instance().ProcessMessages();
    Sleep(5);
  }
}

TEST(StatusWindow, ShowsItsTextAndBarAsTheCallerSetsThem) {
  Win32StatusWindows windows;
  auto view = windows.CreateStatus(true);
  const HWND w = ui::testing::WaitForWindow("TfrmStatus", kStatusCaption, 5000);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(TopMost(w));
  // 279 wide, or wider where the workstation's face needs more for the text.
  EXPECT_GE(ClientSize(w).cx, 279);
  EXPECT_EQ(ClientSize(w).cy, 55);
  EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & WS_SYSMENU, 0);  // no border icons
  const HWND label = GetDlgItem(w, kProgressLabelId);
  const HWND bar = GetDlgItem(w, kProgressBarId);
  EXPECT_EQ(TextOf(label), "Saving PEL-TO data to KESTRO. Please wait...");
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), 0);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 100);
  const RECT place = PlaceInParent(bar);
  EXPECT_EQ(place.right - place.left, 270);
  EXPECT_EQ(place.bottom - place.top, 21);

  view->SetBarRange(0, 217, 1);
  view->SetBarPosition(108);
  view->Repaint();
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 217);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 108);
  Pump();
  ui::testing::SaveScreenshot(w, "status_filing");

  view->SetText("Starting PEL-TO. Please wait...");
  view->SetBarVisible(false);
  EXPECT_EQ(TextOf(label), "Starting PEL-TO. Please wait...");
  EXPECT_FALSE(IsWindowVisible(bar));
  view.reset();
  EXPECT_FALSE(IsWindow(w));

  auto ordinary = windows.CreateStatus(false);
  const HWND plain = ui::testing::WaitForWindow("TfrmStatus", kStatusCaption, 5000);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(TopMost(plain));
}

TEST(Splash, IsShownCentredWithItsLabelsAndGoesAfterItsTime) {
  platform::win32::Win32Clock clock;
  const DWORD start = GetTickCount();
  auto splash = ShowSplash(clock);
  const HWND w = ui::testing::WaitForWindow(kSplashClass, "", 5000);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(TopMost(w));
  EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
  EXPECT_EQ(ClientSize(w).cx, 330);
  EXPECT_EQ(ClientSize(w).cy, 250);
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 330) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 250) / 2);
  const HWND label1 = Descendant(w, kSplashLabel1Id);
  const HWND label2 = Descendant(w, kSplashLabel2Id);
  EXPECT_EQ(TextOf(label1), kOrganisationName);
  const RECT place = PlaceIn(label1, w);
  EXPECT_EQ(place.right, 330 - 25);
  EXPECT_EQ(place.bottom, 250 - 25);
  EXPECT_GT(place.bottom - place.top, 20);  // two lines
  EXPECT_EQ(TextOf(label2), "TM");
  const RECT tm = PlaceIn(label2, w), designed{258, 75, 258 + 17, 75 + 12};
  EXPECT_TRUE(EqualRect(&tm, &designed));
  Pump();
  // The labels' type is on the screen, over the picture: black for the organisation's name,
  // navy for the mark. The picture itself has neither colour.
  EXPECT_GT(PixelsOf(label1, RGB(0, 0, 0)), 20);
  EXPECT_GT(PixelsOf(label2, RGB(0, 0, 128)), 5);
  ui::testing::SaveScreenshot(w, "splash");

  splash->CloseSplashAfter(600);
  EXPECT_GE(GetTickCount() - start, 600u);
  EXPECT_FALSE(IsWindow(w));
}

TEST(AboutBox, ShowsTheVersionDateAndChecksumOfTheProgramAndClosesWithOk) {
  platform::win32::Win32Files files;
  platform::win32::Win32Locale locale;
  const std::string exe = files.ExecutablePath();
  const auto version = ReadFileVersion(exe);
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(FormatVersion(version), "1.0.3.9");
  EXPECT_EQ(ReadFileVersion(exe + ".crc32"), std::nullopt);  // no version resource there
  const auto independent = files.Read(exe + ".crc32", 100);
  ASSERT_TRUE(independent.has_value());

  std::string shown, problem;
  SIZE client{};
  std::thread user([&] {
    const HWND w = ui::testing::WaitForWindow("TAboutBox", kAboutCaption);
    if (w == nullptr) {
      problem = "no about window";
      return;
    }
    client = ClientSize(w);
    for (const auto& child : ui::testing::Children(w))
      if (child.id == kVersionLabelId) shown = child.text;
    // Painted by the window's own thread before the picture is taken.
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ui::testing::SaveScreenshot(w, "about");
    if (!ui::testing::ClickButton(w, "OK")) problem = "no OK button";
  });
  ShowAbout(files, locale);
  user.join();
  ASSERT_EQ(problem, "");
  EXPECT_EQ(client.cx, 537);
  EXPECT_EQ(client.cy, 377);
  base::TStringList lines;
  lines.SetText(shown);
  ASSERT_EQ(lines.Count(), 20) << shown;
  EXPECT_EQ(lines[2], "Module Version: 1.0.3.9");
  EXPECT_EQ(lines[7], "CRC: " + base::Trim(*independent));
  EXPECT_EQ(lines[6].rfind("Compile Date: ", 0), 0u);
  EXPECT_GT(lines[6].size(), std::string("Compile Date: ").size());
  EXPECT_EQ(ui::testing::WaitForWindow("TAboutBox", kAboutCaption, 100), nullptr);
}

}  // namespace
}  // namespace session::win32
