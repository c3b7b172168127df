#include "kestro/tests/WireClient.h"
#include "broker/CodeRows.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace kestro::tests {
namespace {

std::string Digits(size_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*zu", width, value);
  return text;
}
std::string L3(const std::string& t) {
  return Digits(t.size(), 3) + t;
}
std::string L5(const std::string& t) {
  return Digits(t.size(), 5) + t;
}
std::string V(const std::string& t) {
  const std::string text = t.empty() ? "0" : t;
  std::string field = "|";
  field.push_back(static_cast<char>(text.size()));
  field += text;
  return field;
}

bool ReadSome(int fd, char* buffer, size_t size, int timeoutMs, size_t& got, bool& reset) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) != 1) return false;
  const ssize_t n = ::recv(fd, buffer, size, 0);
  reset = n < 0 && errno == ECONNRESET;
  if (n <= 0) return false;
  got = static_cast<size_t>(n);
  return true;
}

void SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("send failed");
    done += static_cast<size_t>(n);
  }
}

}  // namespace

WireParam Literal(std::string value) {
  return WireParam{'0', std::move(value), {}};
}
WireParam List(std::vector<std::pair<std::string, std::string>> pairs) {
  return WireParam{'2', ".x", std::move(pairs)};
}

std::string ConnectMessage(const std::string& address, int port, const std::string& host) {
  const std::string rest =
      V("1.124") + L5("TCPconnect^" + address + "^" + std::to_string(port) + "^" + host + "^");
  return "{NQP}" + Digits(rest.size(), 5) + rest;
}

std::string RequestMessage(const std::string& procedure, const std::vector<WireParam>& params,
                           const std::string& version) {
  std::string section, lists;
  bool hasList = false;
  for (const WireParam& param : params) {
    section += L3(std::string(1, param.type) + param.value);
    if (param.type != '2') continue;
    hasList = true;
    for (const auto& [subscript, value] : param.pairs)
      lists += L3(subscript) + L3(value.empty() ? std::string("\x01") : value);
    lists += "000";
  }
  const std::string head = L5((hasList ? "1" : "0") + procedure + "^" + L5(section));
  const std::string rest = V(version) + L5("007NQP;;;;" + head) + lists;
  return "{NQP}" + Digits(rest.size() % 100000, 5) + rest;
}

WireReply ReadReply(int fd, int timeoutMs) {
  WireReply reply;
  std::string bytes;
  char buffer[32767];
  size_t scanned = 0;  // bytes already searched for the end mark
  for (;;) {
    // Two segments (a length byte, then that many bytes), then text up to the end mark 4.
    if (!bytes.empty()) {
      const size_t n1 = static_cast<unsigned char>(bytes[0]);
      if (bytes.size() > n1 + 1) {
        const size_t n2 = static_cast<unsigned char>(bytes[n1 + 1]);
        const size_t textStart = n1 + 2 + n2;
        const size_t end = bytes.find('\x04', std::max(textStart, scanned));
        scanned = bytes.size();
        if (end != std::string::npos) {
          reply.segment1 = bytes.substr(1, n1);
          reply.segment2 = bytes.substr(n1 + 2, n2);
          reply.text = bytes.substr(textStart, end - textStart);
          return reply;
        }
      }
    }
    size_t got = 0;
    if (!ReadSome(fd, buffer, sizeof buffer, timeoutMs, got, reply.reset)) {
      reply.closed = true;
      reply.text = bytes;
      return reply;
    }
    bytes.append(buffer, got);
  }
}

std::string Scramble(const std::string& text) {
  return broker::Encrypt(text);
}

WireClient::~WireClient() {
  Close();
}

WireReply WireClient::Open(const std::string& host, int port, int timeoutMs) {
  Close();
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, host.c_str(), &server.sin_addr);
  const int first = ::socket(AF_INET, SOCK_STREAM, 0);
  if (::connect(first, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    ::close(first);
    throw std::runtime_error("connect failed");
  }
  sockaddr_in local{};
  socklen_t length = sizeof local;
  ::getsockname(first, reinterpret_cast<sockaddr*>(&local), &length);
  // The listener is bound to the connection's own local address, and that address is named.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  local.sin_port = 0;
  ::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
  ::listen(listener, 1);
  char address[INET_ADDRSTRLEN];
  ::inet_ntop(AF_INET, &local.sin_addr, address, sizeof address);
  SendAll(first, ConnectMessage(address, ntohs(local.sin_port), "TESTHOST"));
  WireReply reply = ReadReply(first, timeoutMs);
  ::close(first);
  if (!reply.closed && reply.text == "accept") {
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) == 1) call_ = ::accept(listener, nullptr, nullptr);
  }
  ::close(listener);
  return reply;
}

WireReply WireClient::Exchange(const std::string& bytes, int timeoutMs) {
  SendRaw(bytes);
  return ReadReply(call_, timeoutMs);
}

WireReply WireClient::Call(const std::string& procedure, const std::vector<WireParam>& params,
                           const std::string& version) {
  return Exchange(RequestMessage(procedure, params, version));
}

WireReply WireClient::Read(int timeoutMs) {
  return ReadReply(call_, timeoutMs);
}

void WireClient::SendRaw(const std::string& bytes) {
  if (call_ < 0) throw std::runtime_error("not connected");
  SendAll(call_, bytes);
}

bool WireClient::WaitClosed(int timeoutMs) {
  char buffer[4096];
  for (;;) {
    pollfd p{call_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1) return false;
    const ssize_t n = ::recv(call_, buffer, sizeof buffer, 0);
    if (n <= 0) return true;
  }
}

void WireClient::Close() {
  if (call_ >= 0) ::close(call_);
  call_ = -1;
}

}  // namespace kestro::tests
