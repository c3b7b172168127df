// A subclassed control whose handler throws: the error is reported and goes no further, and
// the control's own class sees the message only where that keeps the control whole.
#include "ui/Subclass.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CallbackErrors.h"

namespace ui {
namespace {

constexpr LRESULT kClassAnswer = 5;
constexpr LRESULT kFailedAnswer = 77;

// Stands in for a system class: notes every message it is given and answers kClassAnswer.
std::vector<UINT> g_classSaw;

LRESULT CALLBACK RecordingClass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR || message == WM_KILLFOCUS || message == WM_LBUTTONDOWN) {
    g_classSaw.push_back(message);
    return kClassAnswer;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeRecordingControl() {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &RecordingClass;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RecordingControl";
    return RegisterClassA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(0, "RecordingControl", "", WS_POPUP, 0, 0, 40, 20, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

class SubclassGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    g_classSaw.clear();
    platform::SetCallbackErrorHandler(
        [this](const std::exception& e) { reported.push_back(e.what()); });
    control = MakeRecordingControl();
    ASSERT_NE(control, nullptr);
  }
  void TearDown() override {
    subclass.Detach();
    if (control != nullptr) DestroyWindow(control);
    platform::SetCallbackErrorHandler(nullptr);
  }
  HWND control = nullptr;
  Subclass subclass;
  std::vector<std::string> reported;
};

TEST_F(SubclassGuard, AFailedHandlerIsReportedAndItsMessageGoesNoFurther) {
  const struct {
    const char* what;
    UINT message;
    bool handOnFirst;
    LRESULT answer;
    std::vector<UINT> classSaw;
  } cases[] = {
      // A key whose handling failed half-way is not typed by the class after all.
      {"key, not handed on", WM_CHAR, false, kFailedAnswer, {}},
      {"click, not handed on", WM_LBUTTONDOWN, false, kFailedAnswer, {}},
      // What the class did before the failure stands, once, with its answer.
      {"key, handed on first", WM_CHAR, true, kClassAnswer, {WM_CHAR}},
      // The control must learn that it lost the focus, however its handler fared.
      {"focus lost, not handed on", WM_KILLFOCUS, false, kClassAnswer, {WM_KILLFOCUS}},
      {"focus lost, handed on first", WM_KILLFOCUS, true, kClassAnswer, {WM_KILLFOCUS}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_classSaw.clear();
    reported.clear();
    subclass.Attach(
        control, this,
        [&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
          if (message != c.message) return subclass.CallOriginal(message, wParam, lParam);
          if (c.handOnFirst) subclass.CallOriginal(message, wParam, lParam);
          throw std::runtime_error("handler failed");
        },
        kFailedAnswer);
    EXPECT_EQ(SendMessageA(control, c.message, 'x', 0), c.answer);
    EXPECT_EQ(g_classSaw, c.classSaw);
    EXPECT_EQ(reported, std::vector<std::string>{"handler failed"});
  }
}

TEST_F(SubclassGuard, AHandlerThatSucceedsGivesItsOwnAnswer) {
  subclass.Attach(control, this, [](UINT, WPARAM, LPARAM) -> LRESULT { return 9; });
  EXPECT_EQ(SendMessageA(control, WM_CHAR, 'x', 0), 9);
  EXPECT_TRUE(g_classSaw.empty());
  EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace ui
