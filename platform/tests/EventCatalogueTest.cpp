#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/EventCatalogue.h"

namespace platform {
namespace {

struct TableMessage {
  std::string severity;
  std::string text;
};

// The message table's source: MessageId=, Severity=, Language= and the text up to a lone ".".
std::map<uint32_t, TableMessage> ReadMessageTable(const char* path) {
  std::map<uint32_t, TableMessage> messages;
  std::ifstream in(path);
  std::string line;
  uint32_t id = 0;
  std::string severity;
  bool inText = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (inText) {
      if (line == ".") {
        inText = false;
      } else {
        std::string& text = messages[id].text;
        if (!text.empty()) text += "\n";
        text += line;
      }
      continue;
    }
    if (line.rfind("MessageId=", 0) == 0) id = static_cast<uint32_t>(std::stoul(line.substr(10)));
    if (line.rfind("Severity=", 0) == 0) severity = line.substr(9);
    if (line.rfind("Language=", 0) == 0) {
      messages[id] = TableMessage{severity, ""};
      inText = true;
    }
  }
  return messages;
}

const char* SeverityName(EventLevel level) {
  switch (level) {
    case EventLevel::Information:
      return "Informational";
    case EventLevel::Warning:
      return "Warning";
    case EventLevel::Error:
      return "Error";
  }
  return "";
}

TEST(EventCatalogue, EveryEventIsInTheMessageTableWithItsLevelAndWords) {
  const std::map<uint32_t, TableMessage> table = ReadMessageTable(QM_EVENTS_MC);
  ASSERT_FALSE(table.empty()) << QM_EVENTS_MC;
  std::set<uint16_t> codes;
  for (const EventType* event : events::kAllEvents) {
    SCOPED_TRACE(event->code);
    EXPECT_TRUE(codes.insert(event->code).second) << "the id is taken twice";
    const auto found = table.find(event->code);
    ASSERT_NE(found, table.end());
    EXPECT_EQ(found->second.severity, SeverityName(event->level));
    EXPECT_EQ(found->second.text, event->message);
  }
  EXPECT_EQ(table.size(), codes.size()) << "the table holds messages no event uses";
}

TEST(MessageId, CarriesTheLevelInTheTopBits) {
  EXPECT_EQ(MessageId(events::kHandOffStarted), 0x40000000u | 200);
  EXPECT_EQ(MessageId(events::kLockdownKeys), 0x80000000u | 401);
  EXPECT_EQ(MessageId(events::kLockdownHookFailed), 0xC0000000u | 403);
}

TEST(FormatEvent, FillsTheInsertsAndLeavesMissingOnesEmpty) {
  const EventType type{1, EventLevel::Information, "%1 of %2, 100%, %3."};
  EXPECT_EQ(FormatEvent(type, {"3", "10", "x"}), "3 of 10, 100%, x.");
  EXPECT_EQ(FormatEvent(type, {"3"}), "3 of , 100%, .");
}

}  // namespace
}  // namespace platform
