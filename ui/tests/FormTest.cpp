// A form is made only as ui::Made<TheForm>, and the messages its window gets while it goes reach
// the form's own handler with its members intact; a close waits for a running handler, and the
// main form ends the program.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/CallbackErrors.h"
#include "ui/Application.h"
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

// A form whose handlers a test runs.
class HandlerForm : public Form {
 public:
  HandlerForm() {
    Params p{"THandlerForm", "Handlers"};
    p.style = WS_POPUP;
    Create(p);
  }
  void Run(const std::function<void()>& handler) { RunHandler(handler); }
};

// Hands out what is waiting in this thread's queue; true when a quit message was among it.
bool PumpSawQuit() {
  bool quit = false;
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) quit = true;
    DispatchMessageA(&m);
  }
  return quit;
}

TEST(Form, ACloseAskedForWhileAHandlerRunsWaitsUntilTheOutermostHandlerIsDone) {
  Made<HandlerForm> form;
  ASSERT_NE(form.Handle(), nullptr);
  bool aliveAfterClose = false, aliveAfterInner = false;
  form.Run([&] {
    form.Run([&] {
      form.Close();
      aliveAfterClose = form.Alive();
    });
    aliveAfterInner = form.Alive();
  });
  EXPECT_TRUE(aliveAfterClose);
  EXPECT_TRUE(aliveAfterInner) << "an inner handler's end is not the outer one's";
  EXPECT_TRUE(form.Alive()) << "the close comes as a message of its own";
  PumpSawQuit();
  EXPECT_FALSE(form.Alive());

  // With no handler running, a close is carried out at once; a handler that throws still
  // lets the close it asked for through.
  Made<HandlerForm> idle;
  idle.Close();
  EXPECT_FALSE(idle.Alive());
  std::vector<std::string> reported;
  platform::SetCallbackErrorHandler([&](const std::exception& e) { reported.push_back(e.what()); });
  Made<HandlerForm> failing;
  failing.Run([&] {
    failing.Close();
    throw std::runtime_error("handler failed");
  });
  EXPECT_TRUE(failing.Alive());
  EXPECT_EQ(reported, std::vector<std::string>{"handler failed"});
  PumpSawQuit();
  EXPECT_FALSE(failing.Alive());
  platform::SetCallbackErrorHandler(nullptr);
}

TEST(Form, OnlyTheMainFormEndsTheProgramWhenItsWindowGoes) {
  PumpSawQuit();
  {
    Made<HandlerForm> other;
    other.Close();
  }
  EXPECT_FALSE(PumpSawQuit());
  Made<HandlerForm> main;
  Application::Instance().SetMainWindow(main.Handle());
  main.Close();
  EXPECT_TRUE(PumpSawQuit());
}

}  // namespace
}  // namespace ui
