#include <gtest/gtest.h>

#include <deque>

#include "broker/ReplyReader.h"

namespace broker {
namespace {

using namespace std::string_literals;

// Hands out the given chunks as they arrived, then reports a close (0) or a failure (-1).
class Chunks : public ByteSource {
 public:
  Chunks(std::deque<std::string> chunks, int end) : chunks_(std::move(chunks)), end_(end) {}
  int Available(const char*& data) override {
    ++reads;
    if (chunks_.empty()) return end_;
    data = chunks_.front().data();
    return static_cast<int>(chunks_.front().size());
  }
  void Take(size_t n) override {
    std::string& c = chunks_.front();
    ASSERT_LE(n, c.size());
    c.erase(0, n);
    if (c.empty()) chunks_.pop_front();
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
  const std::string wire = "\0\0"s + text + "\4";
  std::deque<std::string> chunks;
  for (size_t at = 0; at < wire.size(); at += 32767) chunks.push_back(wire.substr(at, 32767));
  Chunks source(chunks, 0);
  Reply reply;
  ASSERT_EQ(ReadReply(source, reply), ReadOutcome::Complete);
  EXPECT_EQ(reply.text, text);
  EXPECT_EQ(source.left(), 0u);
}

TEST(ReadReply, RepliesThatFollowEachOtherEndAtTheirFirstEndMark) {
  // Three replies as a pipeline's answers arrive: cut anywhere, several in one chunk.
  Chunks source({"\0\0one\4\0\0tw"s, "o\4\3abc\0x"s, "\4\0\0rest"s}, 0);
  Reply reply;
  ASSERT_EQ(ReadReply(source, reply, EndRule::FirstEndMark), ReadOutcome::Complete);
  EXPECT_EQ(reply.text, "one");
  ASSERT_EQ(ReadReply(source, reply, EndRule::FirstEndMark), ReadOutcome::Complete);
  EXPECT_EQ(reply.text, "two");
  ASSERT_EQ(ReadReply(source, reply, EndRule::FirstEndMark), ReadOutcome::Complete);
  EXPECT_EQ(reply.segment1, "abc");
  EXPECT_EQ(reply.text, "x");
  // The fourth reply is read only up to what has come; its rest is dropped to its end mark.
  EXPECT_EQ(ReadReply(source, reply, EndRule::FirstEndMark), ReadOutcome::Closed);
  Chunks rest({"of a late reply\4\0\0next\4"s}, 0);
  EXPECT_EQ(DropReply(rest, EndRule::FirstEndMark), ReadOutcome::Complete);
  ASSERT_EQ(ReadReply(rest, reply, EndRule::FirstEndMark), ReadOutcome::Complete);
  EXPECT_EQ(reply.text, "next");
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
