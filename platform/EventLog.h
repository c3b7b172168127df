#pragma once
// Port: the system's event log, for the clinic's support. An event is one of the catalogue's
// (platform/EventCatalogue.h): its message is fixed in the message table that the event
// source names, and the event carries only the texts that fill the message's inserts, %1 and
// on. Those texts are record numbers, field numbers, counts and file names: never a patient's
// or a person's name or number, never a code.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class EventLevel { Information, Warning, Error };

struct EventType {
  uint16_t code;  // what the event viewer shows as the event's id
  EventLevel level;
  const char* message;  // as in the message table, inserts %1, %2, ...
};

// The message table's id of an event: its level in the two top bits, as the message compiler
// numbers them (1 information, 2 warning, 3 error), and its code below.
uint32_t MessageId(const EventType& type);

// The message with its inserts filled, as the event viewer shows it.
std::string FormatEvent(const EventType& type, const std::vector<std::string>& inserts);

class EventLog {
 public:
  virtual ~EventLog() = default;
  // Never raises: an event that cannot be written is lost, and the program goes on.
  virtual void Report(const EventType& type, const std::vector<std::string>& inserts) = 0;
};

// For programs and tests that keep no log.
class NoEventLog : public EventLog {
 public:
  void Report(const EventType&, const std::vector<std::string>&) override {}
};

}  // namespace platform
