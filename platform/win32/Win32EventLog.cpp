#include "platform/win32/Win32EventLog.h"

#include <windows.h>

namespace platform::win32 {

Win32EventLog::Win32EventLog(const char* source) : handle_(RegisterEventSourceA(nullptr, source)) {}

Win32EventLog::~Win32EventLog() {
  if (handle_ != nullptr) DeregisterEventSource(handle_);
}

void Win32EventLog::Report(const EventType& type, const std::vector<std::string>& inserts) {
  // A source that could not be opened loses its events; the program goes on without them.
  if (handle_ == nullptr) return;
  WORD kind = EVENTLOG_INFORMATION_TYPE;
  if (type.level == EventLevel::Warning) kind = EVENTLOG_WARNING_TYPE;
  if (type.level == EventLevel::Error) kind = EVENTLOG_ERROR_TYPE;
  std::vector<const char*> strings;
  strings.reserve(inserts.size());
  for (const std::string& insert : inserts) strings.push_back(insert.c_str());
  ReportEventA(handle_, kind, 0, MessageId(type), nullptr, static_cast<WORD>(strings.size()), 0,
               strings.empty() ? nullptr : strings.data(), nullptr);
}

}  // namespace platform::win32
