#include "kestro/server/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace kestro {

void Log::Line(const std::string& text) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const int millis = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::lock_guard lock(mutex_);
  std::fprintf(out_, "%s.%03dZ %s\n", stamp, millis, text.c_str());
  std::fflush(out_);
}

namespace {

enum class Io { Ok, Closed, Timeout, Failed };

// Waits until fd is readable; timeoutMs < 0 waits without limit.
Io WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int rc = ::poll(&p, 1, timeoutMs);
    if (rc > 0) return Io::Ok;
    if (rc == 0) return Io::Timeout;
    if (errno != EINTR) return Io::Failed;
  }
}

// Reads exactly `count` bytes; all of them must have arrived within timeoutMs, so a client that
// trickles a message byte by byte cannot hold the connection past that.
Io ReadExact(int fd, char* buffer, size_t count, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t done = 0;
  while (done < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Io::Timeout;
    const Io ready = WaitReadable(fd, static_cast<int>(left.count()));
    if (ready != Io::Ok) return ready;
    const ssize_t got = ::recv(fd, buffer + done, count - done, 0);
    if (got == 0) return Io::Closed;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return Io::Failed;
    }
    done += static_cast<size_t>(got);
  }
  return Io::Ok;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// One framed message: "{NQP}", five digits, then that many bytes. The first wait may be long
// (an idle connection); once a message has begun, the rest must follow within messageTimeoutMs.
enum class Frame { Ok, Closed, Idle, Malformed };
Frame ReadFrame(int fd, int idleTimeoutMs, int messageTimeoutMs, std::string& body,
                std::string& reason) {
  const Io first = WaitReadable(fd, idleTimeoutMs);
  if (first == Io::Timeout) return Frame::Idle;
  if (first != Io::Ok) return Frame::Closed;
  // One deadline for the whole message, from its first byte on.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(messageTimeoutMs);
  auto left = [&deadline] {
    return std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count()));
  };
  char head[10];
  Io io = ReadExact(fd, head, sizeof head, left());
  if (io == Io::Timeout) {
    reason = "message incomplete";
    return Frame::Malformed;
  }
  if (io != Io::Ok) return Frame::Closed;
  size_t total = 0;
  if (std::string_view(head, 5) != kFrame || !ParseTotal(std::string_view(head + 5, 5), total)) {
    reason = "message frame wrong";
    return Frame::Malformed;
  }
  body.assign(total, '\0');
  io = total == 0 ? Io::Ok : ReadExact(fd, body.data(), total, left());
  if (io == Io::Timeout) {
    reason = "message incomplete";
    return Frame::Malformed;
  }
  return io == Io::Ok ? Frame::Ok : Frame::Closed;
}

// "[id] " in front of a connection's log lines (built stepwise: GCC 12 misjudges "[" + string).
std::string Tag(int id) {
  std::string tag = "[";
  tag += std::to_string(id);
  tag += "] ";
  return tag;
}

std::string Elapsed(std::chrono::steady_clock::time_point start) {
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  char text[32];
  std::snprintf(text, sizeof text, "%.1fms", ms);
  return text;
}

// Connects to address:port within timeoutMs; -1 on failure.
int ConnectBack(const std::string& address, int port, int timeoutMs) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  pollfd p{fd, POLLOUT, 0};
  int error = 0;
  socklen_t length = sizeof error;
  if (::poll(&p, 1, timeoutMs) != 1 ||
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Closes so that the peer gets a reset instead of an orderly end.
void Reset(int fd) {
  const linger hard{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

}  // namespace

Server::Server(ListenOptions options, ServerInfo info, UserStore& users,
               const ProcedureTable& table, Faults& faults, Log& log)
    : options_(std::move(options)),
      info_(std::move(info)),
      users_(users),
      table_(table),
      faults_(faults),
      log_(log) {}

int Server::Listen() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(options_.port));
  if (::inet_pton(AF_INET, options_.address.c_str(), &address.sin_addr) != 1)
    throw std::runtime_error("not an IPv4 address: " + options_.address);
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  const int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("bind " + options_.address + ":" + std::to_string(options_.port) +
                             ": " + std::strerror(errno));
  if (::listen(listener_, 32) != 0)
    throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  info_.port = ntohs(address.sin_port);
  if (options_.portFile == "-") {
    std::printf("%d\n", info_.port);
    std::fflush(stdout);
  } else if (!options_.portFile.empty()) {
    // Written aside and renamed, so a reader never sees half a number.
    const std::string temp = options_.portFile + ".tmp";
    {
      std::ofstream out(temp, std::ios::trunc);
      out << info_.port << "\n";
      if (!out) throw std::runtime_error("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), options_.portFile.c_str()) != 0)
      throw std::runtime_error("cannot write " + options_.portFile);
  }
  log_.Line("listening on " + options_.address + ":" + std::to_string(info_.port));
  return info_.port;
}

void Server::Track(int fd, bool add) {
  std::lock_guard lock(fdsMutex_);
  if (add)
    fds_.insert(fd);
  else
    fds_.erase(fd);
}

bool Server::SleepUnlessStopped(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (stop_->load()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 20)));
  }
  return !stop_->load();
}

void Server::Run(const std::atomic<bool>& stop) {
  stop_ = &stop;
  int nextId = 0;
  while (!stop.load()) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) continue;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    if (active_.load() >= options_.maxConnections) {
      log_.Line(std::string("refused a connection from ") + text + ": too many connections");
      ::close(fd);
      continue;
    }
    ++active_;
    Track(fd, true);
    const int id = ++nextId;
    std::thread([this, fd, peerText = std::string(text), id] {
      HandleConnection(fd, peerText, id);
      --active_;
    }).detach();
  }
  ::close(listener_);
  // End every connection: their threads see the closed sockets and finish.
  {
    std::lock_guard lock(fdsMutex_);
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
  }
  for (int i = 0; i < 300 && active_.load() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  log_.Line("stopped");
}

void Server::HandleConnection(int fd, std::string peer, int id) {
  const std::string tag = Tag(id);
  auto finish = [&](int socket) {
    Track(socket, false);
    ::close(socket);
  };
  std::string body, reason;
  const Frame frame =
      ReadFrame(fd, options_.handshakeTimeoutMs, options_.handshakeTimeoutMs, body, reason);
  ParsedMessage message;
  if (frame != Frame::Ok || !ParseMessage(body, message, reason) ||
      message.type != ParsedMessage::Type::Connect) {
    if (frame == Frame::Ok && reason.empty()) reason = "expected a connect message";
    if (frame == Frame::Idle) reason = "no connect message in time";
    if (!reason.empty() && frame != Frame::Idle) SendAll(fd, EncodeServerError(reason));
    log_.Line(tag + "handshake from " + peer +
              " failed: " + (reason.empty() ? std::string("closed") : reason));
    finish(fd);
    return;
  }
  const FaultPlan plan = faults_.Take("handshake");
  if (plan.delayMs > 0 && !SleepUnlessStopped(plan.delayMs)) {
    finish(fd);
    return;
  }
  if (plan.close || plan.serverError || plan.reply || plan.closeMidReply || plan.reset) {
    if (plan.reset) Reset(fd);
    if (plan.serverError) SendAll(fd, EncodeServerError(*plan.serverError));
    if (plan.reply) SendAll(fd, EncodeReply(*plan.reply));
    if (plan.closeMidReply) SendAll(fd, std::string("\0\0acc", 5));
    log_.Line(tag + "handshake from " + peer + " fault: " + plan.Describe());
    finish(fd);
    return;
  }
  SendAll(fd, EncodeReply("accept"));
  finish(fd);
  if (plan.noCallback) {
    log_.Line(tag + "handshake from " + peer + " fault: " + plan.Describe());
    return;
  }
  // Only ever back to where the connection came from, whatever address the message names.
  const int call = ConnectBack(peer, message.connect.port, options_.handshakeTimeoutMs);
  if (call < 0) {
    log_.Line(tag + "call back to " + peer + ":" + std::to_string(message.connect.port) +
              " failed");
    return;
  }
  Track(call, true);
  log_.Line(tag + "connected " + peer + ":" + std::to_string(message.connect.port) + " (" +
            message.connect.host + ")");
  Session session;
  session.peerAddress = peer;
  session.clientHost = message.connect.host;
  Serve(call, session, id);
  finish(call);
}

void Server::Serve(int fd, Session& session, int id) {
  const std::string tag = Tag(id);
  const int idleMs = info_.idleTimeoutSeconds > 0 ? info_.idleTimeoutSeconds * 1000 : -1;
  for (;;) {
    std::string body, reason;
    const Frame frame = ReadFrame(fd, idleMs, options_.messageTimeoutMs, body, reason);
    if (frame == Frame::Closed) {
      log_.Line(tag + "closed by the client");
      return;
    }
    if (frame == Frame::Idle) {
      log_.Line(tag + "idle time-out");
      return;
    }
    if (frame == Frame::Malformed) {
      // The stream cannot be trusted past a broken frame: say why and end the connection.
      SendAll(fd, EncodeServerError(reason));
      log_.Line(tag + "malformed message: " + reason + "; connection closed");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    ParsedMessage message;
    if (!ParseMessage(body, message, reason)) {
      SendAll(fd, EncodeServerError(reason));
      log_.Line(tag + "malformed request: " + reason);
      continue;
    }
    if (message.type == ParsedMessage::Type::Farewell) {
      SendAll(fd, EncodeReply("#BYE#"));
      log_.Line(tag + "farewell");
      return;
    }
    if (message.type == ParsedMessage::Type::Connect) {
      SendAll(fd, EncodeServerError("already connected"));
      log_.Line(tag + "connect message on a call connection refused");
      continue;
    }
    const std::string& name = message.call.procedure;
    const FaultPlan plan = faults_.Take(name);
    Reply reply;
    if (plan.serverError) {
      reply = Reply::Error(*plan.serverError);
    } else if (plan.reply) {
      reply = Reply::Text(*plan.reply);
    } else {
      CallContext context{session, users_, info_};
      try {
        reply = table_.Dispatch(context, message.call);
      } catch (const std::exception& error) {
        reply = Reply::Error("the server failed");
        log_.Line(tag + name + " failed inside the server: " + error.what());
      }
    }
    if (plan.segment1) reply.segment1 = *plan.segment1;
    if (plan.delayMs > 0 && !SleepUnlessStopped(plan.delayMs)) return;
    // Parameter values never reach the log: for the sign-on procedures they are codes.
    std::string outcome = reply.serverError ? "server error: " + reply.errorText : "ok";
    if (plan.Any()) outcome += " (fault: " + plan.Describe() + ")";
    if (plan.close || plan.reset) {
      if (plan.reset) Reset(fd);
      log_.Line(tag + name + " " + Elapsed(start) + " " + outcome);
      return;
    }
    const std::string bytes = reply.Encode();
    if (plan.closeMidReply) {
      SendAll(fd, std::string_view(bytes).substr(0, bytes.size() - 1));
      log_.Line(tag + name + " " + Elapsed(start) + " " + outcome);
      return;
    }
    const bool sent = SendAll(fd, bytes);
    log_.Line(tag + name + " " + Elapsed(start) + " " + outcome + (sent ? "" : " (send failed)"));
    if (!sent) return;
  }
}

}  // namespace kestro
