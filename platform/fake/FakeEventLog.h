#pragma once
// The event log in memory: each event as it was reported, and its text as the event viewer
// would show it.

#include <string>
#include <vector>

#include "platform/EventLog.h"

namespace platform::fake {

class FakeEventLog : public EventLog {
 public:
  struct Event {
    uint16_t code;
    EventLevel level;
    std::vector<std::string> inserts;
    std::string text;
  };

  void Report(const EventType& type, const std::vector<std::string>& inserts) override {
    events.push_back(Event{type.code, type.level, inserts, FormatEvent(type, inserts)});
  }

  std::vector<uint16_t> Codes() const {
    std::vector<uint16_t> codes;
    for (const Event& e : events) codes.push_back(e.code);
    return codes;
  }

  std::vector<Event> events;
};

}  // namespace platform::fake
