#include "platform/posix/PosixNet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/TimeLimit.h"

namespace platform::posix {
namespace {

thread_local int lastError = 0;

bool Fail(int winsockCode) {
  lastError = winsockCode;
  return false;
}
bool FailErrno() {
  return Fail(WinsockCodeOfErrno(errno));
}

int HostLookUpCode(int gaiError) {
  switch (gaiError) {
    case EAI_AGAIN:
      return 11002;
    case EAI_FAIL:
      return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA:
      return 11004;
#endif
    case EAI_SYSTEM:
      return WinsockCodeOfErrno(errno);
    default:
      return kErrHostNotFound;
  }
}

bool ToSockaddr(const std::string& address, uint16_t port, sockaddr_in& out) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  return inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

std::string Dotted(const in_addr& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

// Waits until the socket is ready for the events or the time is up; false with 10004 then.
bool WaitFor(int fd, short events, int timeoutMs) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
    if (n > 0) return true;
    if (n == 0) return Fail(kErrInterrupted);
    if (errno != EINTR) return FailErrno();
  }
}

}  // namespace

int PosixNet::LastError() const {
  return lastError;
}

bool PosixNet::LocalHostName(std::string& name) {
  char text[256] = {};
  if (gethostname(text, sizeof text - 1) != 0) return FailErrno();
  name = text;
  return true;
}

bool PosixNet::LookUpName(const std::string& name, HostEntry& entry) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (rc != 0 || found == nullptr) return Fail(HostLookUpCode(rc));
  entry.firstAddress = Dotted(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr);
  entry.officialName = found->ai_canonname != nullptr ? found->ai_canonname : name;
  freeaddrinfo(found);
  return true;
}

bool PosixNet::LookUpAddress(const std::string& dotted, HostEntry& entry) {
  sockaddr_in address{};
  if (!ToSockaddr(dotted, 0, address)) return Fail(kErrHostNotFound);
  char host[NI_MAXHOST] = {};
  // An address without a name still identifies the host; the name is then the address.
  if (getnameinfo(reinterpret_cast<sockaddr*>(&address), sizeof address, host, sizeof host, nullptr,
                  0, 0) != 0) {
    entry.officialName = dotted;
  } else {
    entry.officialName = host;
  }
  entry.firstAddress = Dotted(address.sin_addr);
  return true;
}

SocketHandle PosixNet::Socket() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    FailErrno();
    return kInvalidSocket;
  }
  receiveTimeouts_.Forget(fd);
  return fd;
}

bool PosixNet::Connect(SocketHandle s, const std::string& address, uint16_t port, int timeoutMs) {
  sockaddr_in to{};
  if (!ToSockaddr(address, port, to)) return Fail(10049);
  const int fd = static_cast<int>(s);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return FailErrno();
  bool ok = true;
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (errno != EINPROGRESS) {
      ok = FailErrno();
    } else if (!WaitFor(fd, POLLOUT, timeoutMs)) {
      ok = false;
    } else {
      int error = 0;
      socklen_t size = sizeof error;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        ok = FailErrno();
      } else if (error != 0) {
        ok = Fail(WinsockCodeOfErrno(error));
      }
    }
  }
  fcntl(fd, F_SETFL, flags);
  return ok;
}

bool PosixNet::LocalAddress(SocketHandle s, std::string& address, uint16_t& port) {
  sockaddr_in own{};
  socklen_t size = sizeof own;
  if (getsockname(static_cast<int>(s), reinterpret_cast<sockaddr*>(&own), &size) != 0)
    return FailErrno();
  address = Dotted(own.sin_addr);
  port = ntohs(own.sin_port);
  return true;
}

bool PosixNet::Bind(SocketHandle s, const std::string& address, uint16_t port) {
  sockaddr_in at{};
  if (!ToSockaddr(address, port, at)) return Fail(10049);
  if (bind(static_cast<int>(s), reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
    return FailErrno();
  return true;
}

bool PosixNet::Listen(SocketHandle s, int backlog) {
  if (listen(static_cast<int>(s), backlog) != 0) return FailErrno();
  return true;
}

SocketHandle PosixNet::Accept(SocketHandle s, int timeoutMs) {
  if (!WaitFor(static_cast<int>(s), POLLIN, timeoutMs)) return kInvalidSocket;
  const int fd = accept4(static_cast<int>(s), nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) {
    FailErrno();
    return kInvalidSocket;
  }
  receiveTimeouts_.Forget(fd);
  return fd;
}

bool PosixNet::SetLingerZero(SocketHandle s) {
  const linger off{1, 0};
  if (setsockopt(static_cast<int>(s), SOL_SOCKET, SO_LINGER, &off, sizeof off) != 0)
    return FailErrno();
  return true;
}

bool PosixNet::Close(SocketHandle s) {
  receiveTimeouts_.Forget(s);
  if (close(static_cast<int>(s)) != 0) return FailErrno();
  return true;
}

bool PosixNet::Send(SocketHandle s, const char* data, size_t size, int timeoutMs) {
  const auto start = std::chrono::steady_clock::now();
  const int fd = static_cast<int>(s);
  size_t sent = 0;
  // The socket is asked whether it can take more only when it has just refused to.
  while (sent < size) {
    const ssize_t n = send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return FailErrno();
    if (!WaitFor(fd, POLLOUT, Remaining(timeoutMs, start))) return false;
  }
  return true;
}

bool PosixNet::SetReceiveTimeout(int fd, int timeoutMs) {
  if (receiveTimeouts_.Has(fd, timeoutMs)) return true;
  timeval limit{};
  if (timeoutMs > 0) {
    limit.tv_sec = timeoutMs / 1000;
    limit.tv_usec = (timeoutMs % 1000) * 1000;
  }
  if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) return FailErrno();
  receiveTimeouts_.Set(fd, timeoutMs);
  return true;
}

int PosixNet::Recv(SocketHandle s, char* buffer, size_t size, int timeoutMs) {
  const int fd = static_cast<int>(s);
  const auto start = std::chrono::steady_clock::now();
  // One receive waits by itself, with the socket's own time limit, so that a reply already
  // on its way costs a single call; the limit is set again only when it changes. The system
  // keeps a long receive time-out only roughly (30 seconds may run to 32), so a long wait is
  // made of short ones.
  constexpr int kSliceMs = 200;
  for (;;) {
    const int left = Remaining(timeoutMs, start);
    ssize_t n;
    if (left == 0) {
      n = recv(fd, buffer, size, MSG_DONTWAIT);
    } else {
      if (!SetReceiveTimeout(fd, left < 0 || left > kSliceMs ? kSliceMs : left)) return -1;
      n = recv(fd, buffer, size, 0);
    }
    if (n >= 0) {
      lastError = 0;
      return static_cast<int>(n);
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (left != 0) continue;  // a slice of the wait is over; the next pass decides
      Fail(kErrInterrupted);
      return -1;
    }
    if (errno != EINTR) {
      FailErrno();
      return -1;
    }
  }
}

}  // namespace platform::posix
