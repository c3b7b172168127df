#include "broker/ReplyReader.h"

#include <cstring>
#include <vector>

#include "broker/WireFormat.h"

namespace broker {
namespace {

ReadOutcome Outcome(int n) {
  return n == 0 ? ReadOutcome::Closed : ReadOutcome::Failed;
}

// A segment is read whole even when its bytes arrive in parts, so that none of it is taken
// for reply text.
ReadOutcome ReadSegment(ByteSource& source, std::string& segment) {
  const char* data = nullptr;
  int n = source.Available(data);
  if (n <= 0) return Outcome(n);
  const size_t length = static_cast<unsigned char>(data[0]);
  source.Take(1);
  segment.clear();
  segment.reserve(length);
  while (segment.size() < length) {
    n = source.Available(data);
    if (n <= 0) return Outcome(n);
    const size_t part = std::min(static_cast<size_t>(n), length - segment.size());
    segment.append(data, part);
    source.Take(part);
  }
  return ReadOutcome::Complete;
}

// The next piece of text from what has arrived: everything, or everything up to the first end
// mark. True when the piece ends the text; the end mark itself is taken but not kept.
bool NextPiece(const char* data, size_t n, EndRule rule, size_t& kept, size_t& taken) {
  if (rule == EndRule::FirstEndMark) {
    if (const void* mark = std::memchr(data, kEndMark, n)) {
      kept = static_cast<size_t>(static_cast<const char*>(mark) - data);
      taken = kept + 1;
      return true;
    }
    kept = taken = n;
    return false;
  }
  taken = n;
  const bool last = data[n - 1] == kEndMark;
  kept = last ? n - 1 : n;
  return last;
}

}  // namespace

ReadOutcome ReadReply(ByteSource& source, Reply& reply, EndRule rule) {
  reply = Reply{};
  if (const auto o = ReadSegments(source, reply); o != ReadOutcome::Complete) return o;
  return ReadText(source, reply.text, rule);
}

ReadOutcome ReadSegments(ByteSource& source, Reply& reply) {
  if (const auto o = ReadSegment(source, reply.segment1); o != ReadOutcome::Complete) return o;
  return ReadSegment(source, reply.segment2);
}

ReadOutcome ReadText(ByteSource& source, std::string& text, EndRule rule) {
  text.clear();
  // The pieces of a long text are kept apart and joined once at the end, so that a large
  // reply costs about twice its size at most, never the three times of a string that keeps
  // doubling. A text that comes in one piece is copied once.
  std::vector<std::string> pieces;
  size_t total = 0;
  for (;;) {
    const char* data = nullptr;
    const int n = source.Available(data);
    if (n <= 0) return Outcome(n);
    size_t kept = 0, taken = 0;
    const bool last = NextPiece(data, static_cast<size_t>(n), rule, kept, taken);
    if (last && pieces.empty()) {
      text.assign(data, kept);
      source.Take(taken);
      return ReadOutcome::Complete;
    }
    pieces.emplace_back(data, kept);
    total += kept;
    source.Take(taken);
    if (last) break;
  }
  text.reserve(total);
  for (std::string& piece : pieces) {
    text += piece;
    std::string().swap(piece);
  }
  return ReadOutcome::Complete;
}

ReadOutcome DropReply(ByteSource& source, EndRule rule) {
  if (rule == EndRule::FirstEndMark) {
    std::string dropped;
    return ReadText(source, dropped, rule);
  }
  for (;;) {
    const char* data = nullptr;
    const int n = source.Available(data);
    if (n <= 0) return Outcome(n);
    const bool last = data[n - 1] == kEndMark;
    source.Take(static_cast<size_t>(n));
    if (last) return ReadOutcome::Complete;
  }
}

}  // namespace broker
