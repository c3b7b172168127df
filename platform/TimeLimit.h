#pragma once
// What is left of a time limit in milliseconds, for the socket calls of both real Net ports:
// -1 (no limit) stays -1, and a limit already spent is 0.

#include <chrono>

namespace platform {

inline int Remaining(int timeoutMs, std::chrono::steady_clock::time_point start) {
  if (timeoutMs < 0) return -1;
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  return spent >= timeoutMs ? 0 : timeoutMs - static_cast<int>(spent);
}

}  // namespace platform
