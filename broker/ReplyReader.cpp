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
  // The chunks are kept apart and joined once at the end, so that a large reply costs about
  // twice its size at most, never the three times of a string that keeps doubling.
  std::vector<std::string> chunks;
  size_t total = 0;
  for (;;) {
    std::string chunk(kChunkSize, '\0');
    const int n = source.Read(chunk.data(), chunk.size());
    if (n <= 0) return Outcome(n);
    chunk.resize(static_cast<size_t>(n));
    total += chunk.size();
    const bool last = chunk.back() == kEndMark;
    chunks.push_back(std::move(chunk));
    if (last) break;
  }
  if (chunks.size() == 1) {
    reply.text = std::move(chunks.front());
  } else {
    reply.text.reserve(total);
    for (std::string& chunk : chunks) {
      reply.text += chunk;
      std::string().swap(chunk);
    }
  }
  reply.text.pop_back();
  return ReadOutcome::Complete;
}

ReadOutcome DropReply(ByteSource& source) {
  std::vector<char> chunk(kChunkSize);
  for (;;) {
    const int n = source.Read(chunk.data(), chunk.size());
    if (n <= 0) return Outcome(n);
    if (chunk[static_cast<size_t>(n) - 1] == kEndMark) return ReadOutcome::Complete;
  }
}

}  // namespace broker
