#pragma once
// A deliberately small client for the server's protocol tests. It builds every message byte by
// byte from the wire format, independently of the server's own encoder: connect message with a
// call-back listener, requests with literal and list parameters, replies read to the end mark 4,
// and the farewell.

#include <string>
#include <utility>
#include <vector>

namespace kestro::tests {

struct WireParam {
  char type = '0';  // '0' literal, '1' the other single kind, '2' list
  std::string value;
  std::vector<std::pair<std::string, std::string>> pairs;
};

WireParam Literal(std::string value);
WireParam List(std::vector<std::pair<std::string, std::string>> pairs);

// L3/L5 length fields and the messages, exactly as a client sends them (without sending).
std::string ConnectMessage(const std::string& address, int port, const std::string& host);
std::string RequestMessage(const std::string& procedure, const std::vector<WireParam>& params,
                           const std::string& version = "0");
inline const std::string kFarewell = "{NQP}0001000005#BYE#";

struct WireReply {
  std::string segment1, segment2, text;
  bool closed = false;  // the server closed before the end mark
  bool reset = false;   // ... and the read failed with a connection reset
  bool IsServerError() const { return !text.empty() && text[0] == '\x18'; }
};

class WireClient {
 public:
  WireClient() = default;
  ~WireClient();
  WireClient(const WireClient&) = delete;
  WireClient& operator=(const WireClient&) = delete;

  // Connect message to host:port, then accept the call back. Returns the handshake reply;
  // Connected() tells whether a call socket exists afterwards.
  WireReply Open(const std::string& host, int port, int timeoutMs = 10000);
  bool Connected() const { return call_ >= 0; }
  // Sends raw bytes on the call socket and reads one reply.
  WireReply Exchange(const std::string& bytes, int timeoutMs = 10000);
  WireReply Call(const std::string& procedure, const std::vector<WireParam>& params = {},
                 const std::string& version = "0");
  void SendRaw(const std::string& bytes);
  WireReply Read(int timeoutMs = 10000);
  // True when the server closes the call socket within the time.
  bool WaitClosed(int timeoutMs = 10000);
  void Close();

 private:
  int call_ = -1;
};

// Reads one reply (two segments, then text up to the end mark 4) from a socket.
WireReply ReadReply(int fd, int timeoutMs);
// Encrypts a code as the client does (row markers and the shared table).
std::string Scramble(const std::string& text);

}  // namespace kestro::tests
