// A form is made only as ui::Made<TheForm>, and the messages its window gets while it goes reach
// the form's own handler with its members intact.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/Window.h"

namespace ui {
namespace {

// Writes what its handler sees while the window goes, naming itself from a member.
class ProbeForm : public Form {
 public:
  explicit ProbeForm(std::vector<std::string>& seen) : seen_(seen) {
    Params p{"TProbeForm", "Probe"};
    p.style = WS_POPUP;
    Create(p);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DESTROY) seen_.push_back(name_ + " WM_DESTROY");
    if (message == WM_NCDESTROY) seen_.push_back(name_ + " WM_NCDESTROY");
    return Form::HandleMessage(message, wParam, lParam);
  }

 private:
  std::vector<std::string>& seen_;
  std::string name_ = "probe";
};

// Forgetting the wrapper does not compile: the form itself cannot be made.
static_assert(!std::is_constructible_v<ProbeForm, std::vector<std::string>&>);
static_assert(std::is_constructible_v<Made<ProbeForm>, std::vector<std::string>&>);

TEST(Made, DestroysTheWindowWhileTheFormIsWhole) {
  std::vector<std::string> seen;
  HWND window = nullptr;
  {
    Made<ProbeForm> form(seen);
    window = form.Handle();
    ASSERT_NE(window, nullptr);
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(seen, (std::vector<std::string>{"probe WM_DESTROY", "probe WM_NCDESTROY"}));

  seen.clear();
  std::unique_ptr<Form> owned = std::make_unique<Made<ProbeForm>>(seen);
  window = owned->Handle();
  owned.reset();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(seen, (std::vector<std::string>{"probe WM_DESTROY", "probe WM_NCDESTROY"}));
}

}  // namespace
}  // namespace ui
