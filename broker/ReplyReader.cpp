#include "broker/ReplyReader.h"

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
  char length = 0;
  const int n = source.Read(&length, 1);
  if (n <= 0) return Outcome(n);
  segment.assign(static_cast<unsigned char>(length), '\0');
  size_t got = 0;
  while (got < segment.size()) {
    const int m = source.Read(segment.data() + got, segment.size() - got);
    if (m <= 0) return Outcome(m);
    got += static_cast<size_t>(m);
  }
  return ReadOutcome::Complete;
}

}  // namespace

ReadOutcome ReadReply(ByteSource& source, Reply& reply) {
  reply = Reply{};
  if (const auto o = ReadSegment(source, reply.segment1); o != ReadOutcome::Complete) return o;
  if (const auto o = ReadSegment(source, reply.segment2); o != ReadOutcome::Complete) return o;
  std::vector<char> chunk(kChunkSize);
  for (;;) {
    const int n = source.Read(chunk.data(), chunk.size());
    if (n <= 0) return Outcome(n);
    reply.text.append(chunk.data(), static_cast<size_t>(n));
    if (chunk[static_cast<size_t>(n) - 1] == kEndMark) break;
  }
  reply.text.pop_back();
  return ReadOutcome::Complete;
}

void DropReply(ByteSource& source) {
  std::vector<char> chunk(kChunkSize);
  for (;;) {
    const int n = source.Read(chunk.data(), chunk.size());
    if (n <= 0 || chunk[static_cast<size_t>(n) - 1] == kEndMark) return;
  }
}

}  // namespace broker
