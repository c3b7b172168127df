#include "platform/win32/Win32Timer.h"

#include <windows.h>

#include <map>

#include "platform/CallbackErrors.h"

namespace platform::win32 {
namespace {

class Win32Timer;

// Thread timers carry no user data; the id finds the object.
std::map<UINT_PTR, Win32Timer*>& Live() {
  static std::map<UINT_PTR, Win32Timer*> live;
  return live;
}

class Win32Timer : public Timer {
 public:
  ~Win32Timer() override { Stop(); }
  void SetInterval(uint32_t milliseconds) override {
    interval_ = milliseconds;
    if (enabled_) Restart();
  }
  uint32_t Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
  }
  bool Enabled() const override { return enabled_; }

  static void CALLBACK Procedure(HWND, UINT, UINT_PTR id, DWORD) {
    const auto it = Live().find(id);
    if (it == Live().end()) return;
    Win32Timer* timer = it->second;
    GuardCallback([timer] {
      if (timer->OnTimer) timer->OnTimer();
    });
  }

 private:
  void Stop() {
    if (id_ != 0) {
      KillTimer(nullptr, id_);
      Live().erase(id_);
      id_ = 0;
    }
  }
  void Restart() {
    Stop();
    if (!enabled_ || interval_ == 0) return;
    id_ = SetTimer(nullptr, 0, interval_, &Win32Timer::Procedure);
    if (id_ != 0) Live()[id_] = this;
  }

  uint32_t interval_ = 1000;
  bool enabled_ = false;
  UINT_PTR id_ = 0;
};

}  // namespace

std::unique_ptr<Timer> Win32TimerFactory::CreateTimer() {
  return std::make_unique<Win32Timer>();
}

}  // namespace platform::win32
