#pragma once
// The server's side of the wire format: strict parsing of what a client sends after the frame
// ("{NQP}" and the five-digit total) and the encoding of replies. No sockets here, so the parser
// can be tested and fuzzed on its own.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestro {

inline constexpr std::string_view kFrame = "{NQP}";
// The total is five digits, so no message body can be longer.
inline constexpr size_t kMaxBody = 99999;
// Procedure names are short strings on the client.
inline constexpr size_t kMaxProcedureName = 100;

struct ParamValue {
  enum class Kind { Literal, AltValue, List };
  Kind kind = Kind::Literal;
  std::string value;                                       // Literal and AltValue
  std::vector<std::pair<std::string, std::string>> pairs;  // List, in the order sent
};

struct ConnectMessage {
  std::string version;
  std::string address;  // as the client names it; the server calls back to the peer instead
  int port = 0;
  std::string host;
};

struct CallRequest {
  std::string version;
  std::string procedure;
  std::vector<ParamValue> params;
};

struct ParsedMessage {
  enum class Type { Connect, Call, Farewell };
  Type type = Type::Call;
  ConnectMessage connect;
  CallRequest call;
};

// Reads a frame's total: exactly five decimal digits.
bool ParseTotal(std::string_view digits, size_t& total);

// Parses a message body (everything after the total, exactly `total` bytes). Every length must
// match what follows it and the body must be used up exactly; on failure `reason` names the
// first field that is wrong.
bool ParseMessage(std::string_view body, ParsedMessage& out, std::string& reason);

// A reply: segment 1, segment 2 (each at most 255 bytes, longer ones are cut), the text and the
// end mark 4. Bytes 0 and 4 cannot travel inside the text; they are replaced by blanks.
std::string EncodeReply(std::string_view text, std::string_view segment1 = {},
                        std::string_view segment2 = {});
// A reply whose text is the byte 24 and the reason.
std::string EncodeServerError(std::string_view reason);
// Reply lines joined with carriage return and line feed, without a break after the last one.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace kestro
