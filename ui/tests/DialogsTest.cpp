// Opens and closes the programs' message boxes under Wine.
#include "ui/Dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Exception.h"
#include "platform/CallbackErrors.h"
#include "ui/Application.h"
#include "ui/tests/BoxCloser.h"

namespace ui {
namespace {

using ui::testing::BoxCloser;

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::Instance().SetTitle("PELTO"); }
};

TEST_F(DialogsTest, PlainMessageCarriesTheApplicationTitleAndOk) {
  BoxCloser closer("PELTO", IDOK);
  ShowMessage("Results filed.\r\nSecond line");
  const auto seen = closer.Result();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, "Results filed.\r\nSecond line");
  EXPECT_FALSE(seen.hasIcon);
  EXPECT_FALSE(seen.hasYesNo);
}

TEST_F(DialogsTest, ErrorDialogShowsASymbolAndOk) {
  BoxCloser closer(kErrorCaption, IDOK);
  ErrorDialog("Something failed");
  const auto seen = closer.Result();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, "Something failed");
  EXPECT_TRUE(seen.hasIcon);
}

TEST_F(DialogsTest, WarningDialogAnswersYesOrNo) {
  {
    BoxCloser closer(kWarningCaption, IDYES);
    EXPECT_EQ(WarningDialog("Continue?", WarningButtons::YesNo), ModalResult::Yes);
    const auto seen = closer.Result();
    EXPECT_TRUE(seen.hasYesNo);
    EXPECT_TRUE(seen.hasIcon);
  }
  {
    BoxCloser closer(kWarningCaption, IDNO);
    EXPECT_EQ(WarningDialog("Continue?", WarningButtons::YesNo), ModalResult::No);
  }
  {
    BoxCloser closer(kWarningCaption, IDOK);
    EXPECT_EQ(WarningDialog("Careful"), ModalResult::Ok);
    EXPECT_FALSE(closer.Result().hasYesNo);
  }
}

TEST_F(DialogsTest, AnExceptionFromAHandlerIsShownAndEndsOnlyThatHandler) {
  BoxCloser closer("PELTO", IDOK);
  bool afterThrow = false;
  platform::GuardCallback([&] {
    throw base::EConvertError("'x' is not a valid integer value");
    afterThrow = true;
  });
  const auto seen = closer.Result();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, "'x' is not a valid integer value");
  EXPECT_TRUE(seen.hasIcon);
  EXPECT_FALSE(afterThrow);

  BoxCloser second("PELTO", IDOK);
  platform::GuardCallback([] { throw std::runtime_error("plain"); });
  EXPECT_EQ(second.Result().text, "plain");

  BoxCloser third("PELTO", IDOK);
  platform::GuardCallback([] { throw 42; });
  EXPECT_EQ(third.Result().text, "An unexpected error occurred.");
}

}  // namespace
}  // namespace ui
