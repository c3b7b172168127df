#pragma once
// The progress window for tests: its state as the last calls left it, and every window
// created, kept after it was freed so a test can look back.

#include <memory>
#include <string>
#include <vector>

#include "session/StatusView.h"

namespace session::fake {

struct StatusState {
  bool stayOnTop = false;
  std::string text = "Saving PEL-TO data to KESTRO. Please wait...";
  bool barVisible = true;
  int minimum = 0, maximum = 100, step = 1, position = 0;
  std::vector<int> positions;  // every position set, in order
  int shows = 0, toFront = 0, repaints = 0;
  bool freed = false;
};

class FakeStatusView : public StatusView {
 public:
  explicit FakeStatusView(std::shared_ptr<StatusState> state) : state_(std::move(state)) {}
  ~FakeStatusView() override { state_->freed = true; }
  void SetText(const std::string& text) override { state_->text = text; }
  void SetBarVisible(bool visible) override { state_->barVisible = visible; }
  void SetBarRange(int minimum, int maximum, int step) override {
    state_->minimum = minimum;
    state_->maximum = maximum;
    state_->step = step;
  }
  void SetBarPosition(int position) override {
    state_->position = position;
    state_->positions.push_back(position);
  }
  void Show() override { ++state_->shows; }
  void BringToFront() override { ++state_->toFront; }
  void Repaint() override { ++state_->repaints; }
  StatusState& State() { return *state_; }

 private:
  std::shared_ptr<StatusState> state_;
};

class FakeStatusWindows : public StatusWindows {
 public:
  std::unique_ptr<StatusView> CreateStatus(bool stayOnTop) override {
    auto state = std::make_shared<StatusState>();
    state->stayOnTop = stayOnTop;
    created.push_back(state);
    return std::make_unique<FakeStatusView>(state);
  }
  std::vector<std::shared_ptr<StatusState>> created;
};

}  // namespace session::fake
