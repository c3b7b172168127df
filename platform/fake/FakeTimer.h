#pragma once
// Timers for tests: time passes only through Advance, which fires every due timer in order.

#include <vector>

#include "platform/Timer.h"

namespace platform::fake {

class FakeTimerFactory;

class FakeTimer : public Timer {
 public:
  explicit FakeTimer(FakeTimerFactory* owner) : owner_(owner) {}
  ~FakeTimer() override;
  void SetInterval(uint32_t milliseconds) override {
    interval_ = milliseconds;
    elapsed_ = 0;
  }
  uint32_t Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override {
    if (enabled != enabled_) elapsed_ = 0;
    enabled_ = enabled;
  }
  bool Enabled() const override { return enabled_; }

  // Calls OnTimer now, as if the interval had passed.
  void Fire() {
    if (OnTimer) OnTimer();
  }

 private:
  friend class FakeTimerFactory;
  FakeTimerFactory* owner_;
  uint32_t interval_ = 1000;
  uint32_t elapsed_ = 0;
  bool enabled_ = false;
};

class FakeTimerFactory : public TimerFactory {
 public:
  std::unique_ptr<Timer> CreateTimer() override {
    auto timer = std::make_unique<FakeTimer>(this);
    timers.push_back(timer.get());
    return timer;
  }

  // Lets milliseconds pass in steps of one, firing each enabled timer whose interval is up.
  void Advance(uint32_t milliseconds) {
    for (uint32_t step = 0; step < milliseconds; ++step) {
      const std::vector<FakeTimer*> now = timers;
      for (FakeTimer* t : now) {
        if (!Alive(t) || !t->enabled_ || t->interval_ == 0) continue;
        if (++t->elapsed_ >= t->interval_) {
          t->elapsed_ = 0;
          t->Fire();
        }
      }
    }
  }

  bool Alive(const FakeTimer* timer) const {
    for (const FakeTimer* t : timers)
      if (t == timer) return true;
    return false;
  }

  std::vector<FakeTimer*> timers;  // live timers, in creation order
};

inline FakeTimer::~FakeTimer() {
  if (owner_ == nullptr) return;
  auto& list = owner_->timers;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == this) {
      list.erase(it);
      break;
    }
  }
}

}  // namespace platform::fake
