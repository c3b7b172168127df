#pragma once
// A server inside the test: it answers what the broker sends over the fake sockets. It
// accepts the connect message, decodes each request into procedure and parameters, and
// answers from a table of procedures; a procedure can also be told to stay silent or hang up.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/FakeNet.h"

namespace broker::testing {

struct DecodedParam {
  char type = '0';  // '0' literal, '1' alternative, '2' list
  std::string value;
  std::vector<std::pair<std::string, std::string>> pairs;
};

struct DecodedRequest {
  std::string version;
  std::string procedure;
  std::vector<DecodedParam> params;
};

// Decodes a request as the server reads it ("{NQP}" frame included); false when malformed.
bool DecodeRequest(const std::string& bytes, DecodedRequest& out);

// A reply as the server frames it.
std::string Framed(const std::string& text, const std::string& segment1 = "");

class FakeServer {
 public:
  enum class Behaviour { Answer, Silent, HangUp };
  struct Answer {
    Answer(std::string t = {}, std::string s1 = {}, Behaviour b = Behaviour::Answer)
        : text(std::move(t)), segment1(std::move(s1)), behaviour(b) {}
    std::string text;
    std::string segment1;
    Behaviour behaviour;
  };
  using Handler = std::function<Answer(const DecodedRequest&)>;

  explicit FakeServer(platform::fake::FakeNet& net);

  void On(const std::string& procedure, std::string text) {
    handlers[procedure] = [text](const DecodedRequest&) { return Answer{text}; };
  }
  void On(const std::string& procedure, Handler handler) { handlers[procedure] = handler; }
  // Replies to a silent sign-on: set-up line 5 "1", broker info, no divisions, any context.
  void AllowSilentSignOn();

  std::string handshakeReply = "accept";
  std::map<std::string, Handler> handlers;
  std::vector<DecodedRequest> requests;  // every decoded request, in order
  std::vector<std::string> procedures;   // their procedure names
  int connects = 0;
  int farewells = 0;
  std::string lastConnectMessage;

 private:
  platform::fake::FakeNet& net_;
};

}  // namespace broker::testing
