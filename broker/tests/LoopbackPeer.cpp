#include "broker/tests/LoopbackPeer.h"
#include "base/Piece.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace broker::testing {
namespace {

bool ReadExactly(int fd, char* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = recv(fd, out + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

bool ReadMessage(int fd, std::string& message) {
  char head[10];
  if (!ReadExactly(fd, head, sizeof head)) return false;
  const size_t total = std::strtoul(std::string(head + 5, 5).c_str(), nullptr, 10);
  message.assign(head, sizeof head);
  message.resize(sizeof head + total);
  return ReadExactly(fd, message.data() + sizeof head, total);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

LoopbackPeer::LoopbackPeer(Handler handler) : handler_(std::move(handler)) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
  listen(listener_, 4);
  socklen_t size = sizeof at;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
  port_ = ntohs(at.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackPeer::~LoopbackPeer() {
  stop_ = true;
  thread_.join();
  close(listener_);
}

std::vector<std::string> LoopbackPeer::Procedures() {
  std::lock_guard<std::mutex> lock(mutex_);
  return procedures_;
}

std::string LoopbackPeer::LastConnectMessage() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastConnectMessage_;
}

void LoopbackPeer::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int first = accept(listener_, nullptr, nullptr);
    if (first < 0) continue;
    std::string message;
    if (!ReadMessage(first, message) || message.find("TCPconnect^") == std::string::npos) {
      close(first);
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lastConnectMessage_ = message;
    }
    const int port = std::atoi(base::Piece(message, "^", 3).c_str());
    WriteAll(first, Framed("accept"));
    const int call = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in back{};
    back.sin_family = AF_INET;
    back.sin_port = htons(static_cast<uint16_t>(port));
    back.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(call, reinterpret_cast<sockaddr*>(&back), sizeof back) == 0) ServeCalls(call);
    close(call);
    close(first);
  }
}

void LoopbackPeer::ServeCalls(int fd) {
  std::string message;
  while (!stop_) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    if (!ReadMessage(fd, message)) return;
    if (message == "{NQP}0001000005#BYE#") {
      ++farewells_;
      WriteAll(fd, Framed("#BYE#"));
      return;
    }
    DecodedRequest request;
    if (!DecodeRequest(message, request)) {
      WriteAll(fd, Framed("\x18"
                          "malformed request"));
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      procedures_.push_back(request.procedure);
    }
    std::string text;
    if (request.procedure == "ZDS SIGNON SETUP") {
      text = "LOOPBACK\r\nVOL\r\nUCI\r\n0\r\n1\r\n1";
    } else if (request.procedure == "NQP GET BROKER INFO") {
      text = "180";
    } else if (request.procedure == "ZDS DIVISION GET") {
      text = "0";
    } else if (request.procedure == "NQP CREATE CONTEXT") {
      text = "1";
    } else {
      text = handler_(request);
    }
    if (!WriteAll(fd, Framed(text))) return;
  }
}

}  // namespace broker::testing
