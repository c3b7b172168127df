#pragma once
// Reads one reply: two leading segments (a length byte, then that many bytes), then chunks
// of text up to the end mark 4.

#include <cstddef>
#include <string>

namespace broker {

inline constexpr size_t kChunkSize = 32767;

// Where the bytes come from. Available hands out the bytes that have arrived and are not yet
// taken, and waits for more only when there are none: their number (data points at them), 0
// when the peer closed, <0 on failure. Take(n) marks the first n of them as read. The bytes
// one Available hands out are one chunk of the reply.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int Available(const char*& data) = 0;
  virtual void Take(size_t n) = 0;
};

// Where a reply's text ends. A single reply ends with the chunk whose last byte is the end
// mark (a 4 inside a chunk is text). When several replies follow each other on the wire, the
// chunks no longer end with the replies, and each reply ends at its first end mark.
enum class EndRule { LastByteOfChunk, FirstEndMark };

struct Reply {
  std::string segment1;
  std::string segment2;
  std::string text;  // without the end mark
};

enum class ReadOutcome { Complete, Failed, Closed };

ReadOutcome ReadReply(ByteSource& source, Reply& reply, EndRule rule = EndRule::LastByteOfChunk);
// The two halves of ReadReply, for a reader that must know how far a failed reply got.
ReadOutcome ReadSegments(ByteSource& source, Reply& reply);
ReadOutcome ReadText(ByteSource& source, std::string& text, EndRule rule);

// Reads and drops text up to the end of a reply (Complete), or until the peer closes or a read
// fails. Segments are not looked for: the text may be the rest of a reply read in part.
ReadOutcome DropReply(ByteSource& source, EndRule rule = EndRule::LastByteOfChunk);

}  // namespace broker
