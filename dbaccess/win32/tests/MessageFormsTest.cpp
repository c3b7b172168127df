// The components' windows opened, read and closed under Wine by a second thread acting as the
// user.
#include "dbaccess/win32/MessageForms.h"

#include <gtest/gtest.h>

#include <thread>

#include "ui/Application.h"
#include "ui/tests/BoxCloser.h"
#include "ui/tests/WindowDriver.h"

namespace dbaccess::win32 {
namespace {

using ui::testing::Children;
using ui::testing::ClickButton;
using ui::testing::WaitForWindow;

std::vector<std::string> VisibleTexts(HWND window) {
  std::vector<std::string> texts;
  for (const auto& child : Children(window))
    if (child.visible) texts.push_back(child.text);
  return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TQDErrorObj SampleError() {
  TQDErrorObj error;
  error.ErrorNumber = "701";
  error.FileNumber = "604";
  error.FieldNumber = ".05";
  error.IENS = "12,";
  error.Text = base::TStringList{"The value is not valid.", "Use a date."};
  return error;
}

TEST(TFrmDisplayError, ShowsTheErrorAndClosesWithOk) {
  const TQDErrorObj error = SampleError();
  HelpObjects none;
  std::vector<std::string> seen;
  std::thread user([&] {
    const HWND window = WaitForWindow("TFrmDisplayError", "Error # 701 Report");
    if (window == nullptr || ui::testing::WaitForChild(window, "Button", "&OK") == nullptr) return;
    seen = VisibleTexts(window);
    ClickButton(window, "&OK");
  });
  Win32MessageWindows().ShowError(error, false, none);
  user.join();
  EXPECT_TRUE(Contains(seen, "The value is not valid.\r\nUse a date.")) << seen.size();
  for (const char* text : {"File", "Field", "IENS", "604", ".05", "12,", "&OK"})
    EXPECT_TRUE(Contains(seen, text)) << text;
  EXPECT_FALSE(Contains(seen, "&Help"));
}

TEST(TFrmDisplayError, HelpButtonShowsEachHelpItemInTurn) {
  const TQDErrorObj error = SampleError();
  HelpObjects help;
  for (const char* line : {"First help.", "Second help."}) {
    auto item = std::make_unique<TQDHelpObj>();
    item->Text.Add(line);
    help.push_back(std::move(item));
  }
  std::vector<std::string> helpTexts;
  std::thread user([&] {
    const HWND window = WaitForWindow("TFrmDisplayError", "Error # 701 Report");
    if (window == nullptr || ui::testing::WaitForChild(window, "Button", "&Help") == nullptr ||
        !ClickButton(window, "&Help"))
      return;
    for (int i = 0; i < 2; ++i) {
      const HWND shown = WaitForWindow("TFrmDisplayHelp", "Help Display");
      if (shown == nullptr || ui::testing::WaitForChild(shown, "Button", "&OK") == nullptr) return;
      const auto texts = VisibleTexts(shown);
      helpTexts.push_back(texts.empty() ? "" : texts.front());
      EXPECT_FALSE(Contains(texts, "&Print"));
      ClickButton(shown, "&OK");
      ui::testing::WaitGone(shown);
    }
    ClickButton(window, "&OK");
  });
  Win32MessageWindows().ShowError(error, true, help);
  user.join();
  EXPECT_EQ(helpTexts, (std::vector<std::string>{"First help.", "Second help."}));
}

TEST(TfrmDataProblemList, ListsTheProblemsAndItsHelpExplainsWhatToDo) {
  ui::Application::Instance().SetTitle("PELTO");
  ui::Made<TfrmDataProblemList> window;
  window.ShowProblems({{"Interview date", nullptr}, {"<<<none defined>>", nullptr}});
  ASSERT_TRUE(IsWindowVisible(window.Handle()));
  const HWND list = FindWindowExA(window.Handle(), nullptr, "LISTBOX", nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  ui::testing::BoxCloser closer("PELTO", IDOK);
  SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), 0);
  EXPECT_EQ(closer.Result().text, "Double click on item in box to correct data problem");
  window.CloseProblems();
  EXPECT_FALSE(IsWindowVisible(window.Handle()));
}

}  // namespace
}  // namespace dbaccess::win32
