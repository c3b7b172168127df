#pragma once
// The event log port over ReportEventA, as the event source the installer registers; the
// message table is in QM_PELTO.exe.

#include "platform/EventLog.h"

namespace platform::win32 {

inline constexpr const char* kEventSource = "QM_PELTO";

class Win32EventLog : public EventLog {
 public:
  explicit Win32EventLog(const char* source = kEventSource);
  ~Win32EventLog() override;
  Win32EventLog(const Win32EventLog&) = delete;
  Win32EventLog& operator=(const Win32EventLog&) = delete;

  void Report(const EventType& type, const std::vector<std::string>& inserts) override;

 private:
  void* handle_;
};

}  // namespace platform::win32
