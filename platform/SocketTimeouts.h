#pragma once
// The time-out each socket was last given (milliseconds; negative: none), so that a port sets
// a socket's own time-out only when it changes and a call that waits costs no extra call.

#include <map>
#include <mutex>

#include "platform/Net.h"

namespace platform {

class SocketTimeouts {
 public:
  // True when the socket already has the time-out, or one a millisecond shorter: the clock is
  // read in milliseconds, so that is as good.
  bool Has(SocketHandle s, int timeoutMs) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = timeouts_.find(s);
    if (it == timeouts_.end()) return false;
    if (timeoutMs < 0) return it->second < 0;
    return it->second >= 0 && it->second <= timeoutMs && it->second >= timeoutMs - 1;
  }
  void Set(SocketHandle s, int timeoutMs) {
    const std::lock_guard<std::mutex> lock(mutex_);
    timeouts_[s] = timeoutMs;
  }
  // A socket closed, or a number the system hands out anew.
  void Forget(SocketHandle s) {
    const std::lock_guard<std::mutex> lock(mutex_);
    timeouts_.erase(s);
  }

 private:
  std::mutex mutex_;
  std::map<SocketHandle, int> timeouts_;
};

}  // namespace platform
