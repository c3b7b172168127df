#include "testbed/relay/LatencyRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <stdexcept>

namespace testbed {
namespace {

int ListenOnLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("the relay cannot listen on 127.0.0.1");
  }
  port = ntohs(at.sin_port);
  return fd;
}

int ConnectToLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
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

std::string Digits(size_t n, size_t width) {
  std::string text = std::to_string(n);
  return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

// The length of a whole connect message at the start of bytes, or 0 while it is incomplete.
size_t WholeMessage(const std::string& bytes) {
  if (bytes.size() < 10) return 0;
  size_t total = 0;
  for (size_t i = 5; i < 10; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return bytes.size();  // not one: pass it on
    total = total * 10 + static_cast<size_t>(bytes[i] - '0');
  }
  return bytes.size() >= 10 + total ? 10 + total : 0;
}

}  // namespace

// One relayed connection pair; its sockets close when both directions are done.
struct LatencyRelay::Link {
  int a = -1, b = -1;
  ~Link() {
    if (a >= 0) close(a);
    if (b >= 0) close(b);
  }
};

std::string LatencyRelay::WithCallBackPort(const std::string& message, int port, int* named) {
  // "{NQP}" + five digits + "|" + length byte + version + five digits + the body
  // "TCPconnect^address^port^host^".
  if (message.size() < 12 || message.compare(0, 5, "{NQP}") != 0 || message[10] != '|')
    return message;
  const size_t version = 12 + static_cast<unsigned char>(message[11]);
  if (message.size() < version + 5) return message;
  const std::string body = message.substr(version + 5);
  const size_t first = body.find('^');
  const size_t second = first == std::string::npos ? first : body.find('^', first + 1);
  const size_t third = second == std::string::npos ? second : body.find('^', second + 1);
  if (body.compare(0, 11, "TCPconnect^") != 0 || third == std::string::npos) return message;
  if (named != nullptr) *named = std::atoi(body.substr(second + 1, third - second - 1).c_str());
  const std::string changed =
      body.substr(0, second + 1) + std::to_string(port) + body.substr(third);
  const std::string rest = message.substr(10, version - 10) + Digits(changed.size(), 5) + changed;
  return "{NQP}" + Digits(rest.size(), 5) + rest;
}

LatencyRelay::LatencyRelay(int serverPort, std::chrono::milliseconds delay)
    : serverPort_(serverPort), delay_(delay) {
  listener_ = ListenOnLoopback(port_);
  try {
    callBackListener_ = ListenOnLoopback(callBackPort_);
  } catch (...) {
    close(listener_);
    throw;
  }
  threads_.emplace_back([this] { Accept(listener_, false); });
  threads_.emplace_back([this] { Accept(callBackListener_, true); });
}

LatencyRelay::~LatencyRelay() {
  stop_ = true;
  shutdown(listener_, SHUT_RDWR);
  shutdown(callBackListener_, SHUT_RDWR);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const int fd : sockets_) shutdown(fd, SHUT_RDWR);
  }
  // Threads started while stopping are in the list before the join reaches them.
  for (size_t i = 0;; ++i) {
    std::thread t;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (i >= threads_.size()) break;
      t = std::move(threads_[i]);
    }
    if (t.joinable()) t.join();
  }
  close(listener_);
  close(callBackListener_);
}

void LatencyRelay::Accept(int listener, bool callBack) {
  while (!stop_) {
    const int from = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (from < 0) {
      if (stop_) return;
      continue;
    }
    const int to = ConnectToLoopback(callBack ? clientPort_.load() : serverPort_);
    if (to < 0) {
      close(from);
      continue;
    }
    const int on = 1;
    setsockopt(from, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto link = std::make_shared<Link>();
    link->a = from;
    link->b = to;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    sockets_.push_back(from);
    sockets_.push_back(to);
    // The client's first connection opens with the connect message; the call back does not.
    threads_.emplace_back([this, from, to, callBack, link] { Relay(from, to, !callBack, link); });
    threads_.emplace_back([this, from, to, link] { Relay(to, from, false, link); });
  }
}

void LatencyRelay::Relay(int from, int to, bool rewriteConnect, std::shared_ptr<Link> link) {
  struct Chunk {
    std::chrono::steady_clock::time_point due;
    std::string bytes;
    bool end = false;
  };
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<Chunk> queue;
  // The writer hands each chunk on once its time has come, in order.
  std::thread writer([&] {
    for (;;) {
      Chunk chunk;
      {
        std::unique_lock<std::mutex> lock(mutex);
        ready.wait(lock, [&] { return !queue.empty(); });
        chunk = std::move(queue.front());
        queue.pop_front();
      }
      std::this_thread::sleep_until(chunk.due);
      if (chunk.end || !WriteAll(to, chunk.bytes)) {
        shutdown(to, SHUT_WR);
        return;
      }
    }
  });
  auto push = [&](std::string bytes, bool end) {
    const std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(Chunk{std::chrono::steady_clock::now() + delay_, std::move(bytes), end});
    ready.notify_one();
  };
  std::string held;  // the connect message until it is whole
  char buffer[65536];
  for (;;) {
    const ssize_t n = recv(from, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    if (!rewriteConnect) {
      push(std::string(buffer, static_cast<size_t>(n)), false);
      continue;
    }
    held.append(buffer, static_cast<size_t>(n));
    const size_t whole = WholeMessage(held);
    if (whole == 0) continue;
    int named = 0;
    const std::string changed = WithCallBackPort(held.substr(0, whole), callBackPort_, &named);
    if (named > 0) clientPort_ = named;
    push(changed + held.substr(whole), false);
    rewriteConnect = false;
  }
  push(std::string(), true);
  writer.join();
  (void)link;
}

}  // namespace testbed
