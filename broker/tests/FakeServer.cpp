#include "broker/tests/FakeServer.h"

#include <cstdlib>

namespace broker::testing {
namespace {

bool Take(const std::string& s, size_t& at, size_t n, std::string& out) {
  if (at + n > s.size()) return false;
  out = s.substr(at, n);
  at += n;
  return true;
}

bool Number(const std::string& s, size_t& at, size_t digits, size_t& n) {
  std::string text;
  if (!Take(s, at, digits, text)) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  n = std::strtoul(text.c_str(), nullptr, 10);
  return true;
}

bool Counted(const std::string& s, size_t& at, size_t digits, std::string& out) {
  size_t n = 0;
  return Number(s, at, digits, n) && Take(s, at, n, out);
}

}  // namespace

bool DecodeRequest(const std::string& bytes, DecodedRequest& out) {
  out = DecodedRequest{};
  size_t at = 0;
  std::string frame, block;
  size_t total = 0;
  if (!Take(bytes, at, 5, frame) || frame != "{NQP}" || !Number(bytes, at, 5, total)) return false;
  if (at >= bytes.size() || bytes[at++] != '|' || at >= bytes.size()) return false;
  const size_t versionLength = static_cast<unsigned char>(bytes[at++]);
  if (!Take(bytes, at, versionLength, out.version)) return false;
  if (!Counted(bytes, at, 5, block)) return false;
  size_t b = 0;
  std::string header, head;
  if (!Counted(block, b, 3, header) || header != "NQP;;;;") return false;
  if (!Counted(block, b, 5, head) || head.empty()) return false;
  const bool hasList = head[0] == '1';
  const size_t caret = head.find('^');
  if (caret == std::string::npos) return false;
  out.procedure = head.substr(1, caret - 1);
  size_t h = caret + 1;
  std::string section;
  if (!Counted(head, h, 5, section)) return false;
  size_t p = 0;
  while (p < section.size()) {
    std::string item;
    if (!Counted(section, p, 3, item) || item.empty()) return false;
    out.params.push_back({item[0], item.substr(1), {}});
  }
  for (auto& param : out.params) {
    if (param.type != '2') continue;
    if (!hasList) return false;
    for (;;) {
      std::string subscript, value;
      if (!Counted(bytes, at, 3, subscript)) return false;
      if (subscript.empty()) break;
      if (!Counted(bytes, at, 3, value)) return false;
      param.pairs.emplace_back(subscript, value);
    }
  }
  return at == bytes.size();
}

std::string Framed(const std::string& text, const std::string& segment1) {
  return std::string(1, static_cast<char>(segment1.size())) + segment1 + std::string(1, '\0') +
         text + "\4";
}

FakeServer::FakeServer(platform::fake::FakeNet& net) : net_(net) {
  net_.OnSend = [this](platform::SocketHandle s, const std::string& bytes) {
    if (bytes.find("TCPconnect^") != std::string::npos) {
      ++connects;
      lastConnectMessage = bytes;
      net_.Deliver(s, Framed(handshakeReply));
      return;
    }
    if (bytes == "{NQP}0001000005#BYE#") {
      ++farewells;
      net_.Deliver(s, Framed("#BYE#"));
      return;
    }
    DecodedRequest request;
    if (!DecodeRequest(bytes, request)) {
      net_.Deliver(s, Framed("\x18malformed request"));
      return;
    }
    requests.push_back(request);
    procedures.push_back(request.procedure);
    const auto it = handlers.find(request.procedure);
    const Answer answer = it != handlers.end() ? it->second(request) : Answer{};
    switch (answer.behaviour) {
      case Behaviour::Answer:
        net_.Deliver(s, Framed(answer.text, answer.segment1));
        break;
      case Behaviour::Silent:
        break;
      case Behaviour::HangUp:
        net_.At(s).peerClosed = true;
        break;
    }
  };
}

void FakeServer::AllowSilentSignOn() {
  On("ZDS SIGNON SETUP", "KESTRO\r\nVOL\r\nUCI\r\n9200\r\n1\r\n1\r\n");
  On("NQP GET BROKER INFO", "180\r\n");
  On("ZDS DIVISION GET", "0\r\n");
  On("NQP CREATE CONTEXT", "1");
}

}  // namespace broker::testing
