#include <gtest/gtest.h>

#include <deque>

#include "broker/ReplyReader.h"

namespace broker {
namespace {

using namespace std::string_literals;

// Hands out the given chunks one per read, then reports a close (0) or a failure (-1).
class Chunks : public ByteSource {
 public:
  Chunks(std::deque<std::string> chunks, int end) : chunks_(std::move(chunks)), end_(end) {}
  int Read(char* buffer, size_t size) override {
    ++reads;
    if (chunks_.empty()) return end_;
    std::string& c = chunks_.front();
    const size_t n = std::min(size, c.size());
    c.copy(buffer, n);
    c.erase(0, n);
    if (c.empty()) chunks_.pop_front();
    return static_cast<int>(n);
  }
  int reads = 0;
  size_t left() const { return chunks_.size(); }

 private:
  std::deque<std::string> chunks_;
  int end_;
};

TEST(ReadReply, EmptySegmentsAndAShortText) {
  Chunks source({"\0\0OK\4"s}, 0);
  Reply reply;
  ASSERT_EQ(ReadReply(source, reply), ReadOutcome::Complete);
  EXPECT_EQ(reply.text, "OK");
  EXPECT_EQ(reply.segment1, "");
}

TEST(ReadReply, ReadsOnUntilAChunkEndsWithTheEndMark) {
  Chunks source({"\3ab"s, "c\2xy1"s, "\4"s}, 0);
  Reply reply;
  ASSERT_EQ(ReadReply(source, reply), ReadOutcome::Complete);
  EXPECT_EQ(reply.segment1, "abc");
  EXPECT_EQ(reply.segment2, "xy");
  EXPECT_EQ(reply.text, "1");
  // A 4 inside a chunk is text; only the last byte of a chunk ends the reply.
  Chunks inner({"\0\0a\4b"s, "c\4"s}, 0);
  ASSERT_EQ(ReadReply(inner, reply), ReadOutcome::Complete);
  EXPECT_EQ(reply.text, "a\4bc");
}

TEST(ReadReply, LargeRepliesArriveWhole) {
  const std::string text(100000, 'x');
  Chunks source({"\0\0"s + text + "\4"}, 0);
  Reply reply;
  ASSERT_EQ(ReadReply(source, reply), ReadOutcome::Complete);
  EXPECT_EQ(reply.text, text);
  EXPECT_EQ(source.reads, 2 + 4);  // two length bytes, then chunks of at most 32767 bytes
}

TEST(ReadReply, ACloseOrAFailureBeforeTheEndMark) {
  for (const int end : {0, -1}) {
    const ReadOutcome expected = end == 0 ? ReadOutcome::Closed : ReadOutcome::Failed;
    for (const std::string& partial : {""s, "\2a"s, "\0\0"s, "\0\0text"s}) {
      Chunks source(partial.empty() ? std::deque<std::string>{} : std::deque{partial}, end);
      Reply reply;
      EXPECT_EQ(ReadReply(source, reply), expected) << partial.size();
    }
  }
}

TEST(DropReply, StopsAtTheEndMarkAndLeavesTheNextReply) {
  Chunks source({"late"s, "rest\4"s, "\0\0next\4"s}, -1);
  EXPECT_EQ(DropReply(source), ReadOutcome::Complete);
  EXPECT_EQ(source.left(), 1u);
  Chunks failing({"late"s}, -1);
  EXPECT_EQ(DropReply(failing), ReadOutcome::Failed);
  EXPECT_EQ(failing.reads, 2);
}

}  // namespace
}  // namespace broker
