#pragma once
// A line log for the stand-ins: each line starts with the wall-clock time in milliseconds since
// 1970, and is flushed at once, so that a test reading it sees every event even when the
// program is ended from outside.

#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace testbed {

inline int64_t NowMs() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  const int64_t ticks = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return ticks / 10000 - 11644473600000LL;
}

class EventLog {
 public:
  void Open(const char* path) {
    if (path != nullptr && *path != '\0') file_ = std::fopen(path, "a");
  }
  ~EventLog() {
    if (file_ != nullptr) std::fclose(file_);
  }
  void Write(const char* format, ...) {
    if (file_ == nullptr) return;
    std::fprintf(file_, "%lld ", static_cast<long long>(NowMs()));
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
    std::fputc('\n', file_);
    std::fflush(file_);
  }

 private:
  FILE* file_ = nullptr;
};

}  // namespace testbed
