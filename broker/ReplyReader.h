#pragma once
// Reads one reply: two leading segments (a length byte, then that many bytes), then chunks
// of text until a chunk ends with the end mark 4.

#include <cstddef>
#include <string>

namespace broker {

inline constexpr size_t kChunkSize = 32767;

// Where the bytes come from: bytes read (at most size), 0 when the peer closed, <0 on failure.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int Read(char* buffer, size_t size) = 0;
};

struct Reply {
  std::string segment1;
  std::string segment2;
  std::string text;  // without the end mark
};

enum class ReadOutcome { Complete, Failed, Closed };

ReadOutcome ReadReply(ByteSource& source, Reply& reply);

// Reads and drops chunks until one ends with the end mark (Complete), the peer closes or a
// read fails.
ReadOutcome DropReply(ByteSource& source);

}  // namespace broker
