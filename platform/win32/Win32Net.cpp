#include "platform/win32/Win32Net.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>

#include "platform/TimeLimit.h"

namespace platform::win32 {
namespace {

SOCKET Raw(SocketHandle s) {
  return static_cast<SOCKET>(s);
}

bool Fail(int code) {
  WSASetLastError(code);
  return false;
}

bool ToSockaddr(const std::string& address, uint16_t port, sockaddr_in& out) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  out.sin_addr.s_addr = inet_addr(address.c_str());
  return out.sin_addr.s_addr != INADDR_NONE || address == "255.255.255.255";
}

std::string Dotted(const in_addr& address) {
  return inet_ntoa(address);
}

bool FromHostent(const hostent* host, HostEntry& entry) {
  if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr)
    return false;
  in_addr first;
  memcpy(&first, host->h_addr_list[0], sizeof first);
  entry.firstAddress = Dotted(first);
  entry.officialName = host->h_name != nullptr ? host->h_name : "";
  return true;
}

// Waits until the socket can be read (or written) or the time is up; false with 10004 then.
bool WaitFor(SOCKET s, bool forWriting, int timeoutMs) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  const int n = select(0, forWriting ? nullptr : &set, forWriting ? &set : nullptr, nullptr,
                       timeoutMs < 0 ? nullptr : &limit);
  if (n > 0) return true;
  if (n == 0) return Fail(kErrInterrupted);
  return false;
}

}  // namespace

int Win32Net::Startup() {
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data);
}

int Win32Net::Cleanup() {
  return WSACleanup() == 0 ? 0 : WSAGetLastError();
}

int Win32Net::LastError() const {
  return WSAGetLastError();
}

bool Win32Net::LocalHostName(std::string& name) {
  char text[256] = {};
  if (gethostname(text, 255) != 0) return false;
  name = text;
  return true;
}

bool Win32Net::LookUpName(const std::string& name, HostEntry& entry) {
  return FromHostent(gethostbyname(name.c_str()), entry);
}

bool Win32Net::LookUpAddress(const std::string& dotted, HostEntry& entry) {
  sockaddr_in address;
  if (!ToSockaddr(dotted, 0, address)) return Fail(kErrHostNotFound);
  if (FromHostent(gethostbyaddr(reinterpret_cast<const char*>(&address.sin_addr),
                                sizeof address.sin_addr, AF_INET),
                  entry))
    return true;
  // An address without a name still identifies the host; the name is then the address.
  entry.firstAddress = dotted;
  entry.officialName = dotted;
  return true;
}

SocketHandle Win32Net::Socket() {
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return kInvalidSocket;
  sendTimeouts_.Forget(static_cast<SocketHandle>(s));
  return static_cast<SocketHandle>(s);
}

bool Win32Net::Connect(SocketHandle s, const std::string& address, uint16_t port, int timeoutMs) {
  sockaddr_in to;
  if (!ToSockaddr(address, port, to)) return Fail(WSAEADDRNOTAVAIL);
  u_long nonBlocking = 1;
  if (ioctlsocket(Raw(s), FIONBIO, &nonBlocking) != 0) return false;
  bool ok = true;
  if (connect(Raw(s), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
      ok = false;
    } else {
      fd_set writable, failed;
      FD_ZERO(&writable);
      FD_SET(Raw(s), &writable);
      FD_ZERO(&failed);
      FD_SET(Raw(s), &failed);
      timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
      const int n = select(0, nullptr, &writable, &failed, timeoutMs < 0 ? nullptr : &limit);
      if (n == 0) {
        ok = Fail(kErrInterrupted);
      } else if (n < 0) {
        ok = false;
      } else if (FD_ISSET(Raw(s), &failed)) {
        int error = 0;
        int size = sizeof error;
        getsockopt(Raw(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
        ok = Fail(error != 0 ? error : WSAECONNREFUSED);
      }
    }
  }
  const int kept = WSAGetLastError();
  u_long blocking = 0;
  ioctlsocket(Raw(s), FIONBIO, &blocking);
  WSASetLastError(kept);
  return ok;
}

bool Win32Net::LocalAddress(SocketHandle s, std::string& address, uint16_t& port) {
  sockaddr_in own;
  int size = sizeof own;
  if (getsockname(Raw(s), reinterpret_cast<sockaddr*>(&own), &size) != 0) return false;
  address = Dotted(own.sin_addr);
  port = ntohs(own.sin_port);
  return true;
}

bool Win32Net::Bind(SocketHandle s, const std::string& address, uint16_t port) {
  sockaddr_in at;
  if (!ToSockaddr(address, port, at)) return Fail(WSAEADDRNOTAVAIL);
  return bind(Raw(s), reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
}

bool Win32Net::Listen(SocketHandle s, int backlog) {
  return listen(Raw(s), backlog) == 0;
}

SocketHandle Win32Net::Accept(SocketHandle s, int timeoutMs) {
  if (!WaitFor(Raw(s), false, timeoutMs)) return kInvalidSocket;
  const SOCKET accepted = accept(Raw(s), nullptr, nullptr);
  if (accepted == INVALID_SOCKET) return kInvalidSocket;
  sendTimeouts_.Forget(static_cast<SocketHandle>(accepted));
  return static_cast<SocketHandle>(accepted);
}

bool Win32Net::SetLingerZero(SocketHandle s) {
  linger off{1, 0};
  return setsockopt(Raw(s), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off),
                    sizeof off) == 0;
}

bool Win32Net::Close(SocketHandle s) {
  sendTimeouts_.Forget(s);
  return closesocket(Raw(s)) == 0;
}

bool Win32Net::SetSendTimeout(SocketHandle s, int timeoutMs) {
  if (sendTimeouts_.Has(s, timeoutMs)) return true;
  const DWORD limit = timeoutMs < 0 ? 0 : static_cast<DWORD>(timeoutMs);
  if (setsockopt(Raw(s), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&limit),
                 sizeof limit) != 0)
    return false;
  sendTimeouts_.Set(s, timeoutMs);
  return true;
}

bool Win32Net::Send(SocketHandle s, const char* data, size_t size, int timeoutMs) {
  const auto start = std::chrono::steady_clock::now();
  size_t sent = 0;
  // The send itself keeps the time limit (the socket's own send time-out, set again only when
  // it changes), so a message costs one call and no question first whether it can go.
  while (sent < size) {
    const int left = Remaining(timeoutMs, start);
    if (left == 0) {
      if (!WaitFor(Raw(s), true, 0)) return false;
    } else if (!SetSendTimeout(s, left)) {
      return false;
    }
    const int n = send(Raw(s), data + sent, static_cast<int>(size - sent), 0);
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAETIMEDOUT) return Fail(kErrInterrupted);
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

int Win32Net::Recv(SocketHandle s, char* buffer, size_t size, int timeoutMs) {
  if (!WaitFor(Raw(s), false, timeoutMs)) return -1;
  const int n = recv(Raw(s), buffer, static_cast<int>(size), 0);
  if (n == SOCKET_ERROR) return -1;
  WSASetLastError(0);
  return n;
}

}  // namespace platform::win32
