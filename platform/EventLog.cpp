#include "platform/EventLog.h"

namespace platform {

uint32_t MessageId(const EventType& type) {
  uint32_t severity = 1;
  if (type.level == EventLevel::Warning) severity = 2;
  if (type.level == EventLevel::Error) severity = 3;
  return severity << 30 | type.code;
}

std::string FormatEvent(const EventType& type, const std::vector<std::string>& inserts) {
  std::string out;
  for (const char* p = type.message; *p != '\0'; ++p) {
    if (*p == '%' && p[1] >= '1' && p[1] <= '9') {
      const size_t index = static_cast<size_t>(p[1] - '1');
      if (index < inserts.size()) out += inserts[index];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace platform
