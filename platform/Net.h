#pragma once
// Port: blocking TCP sockets over IPv4 with Winsock's error numbers on every system, so that
// the broker's rules on error codes read the same everywhere. A call that may wait takes a
// time limit in milliseconds (negative: wait as long as it takes); a call that runs out of
// time fails with 10004, as a cancelled blocking call does.

#include <cstdint>
#include <string>

namespace platform {

using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kInvalidSocket = -1;

// Winsock error numbers the ports produce themselves.
inline constexpr int kErrInterrupted = 10004;  // the time limit ran out
inline constexpr int kErrNotSocket = 10038;    // no such socket
inline constexpr int kErrHostNotFound = 11001;

struct HostEntry {
  std::string officialName;
  std::string firstAddress;  // dotted
};

class Net {
 public:
  virtual ~Net() = default;

  // 0 or the error number.
  virtual int Startup() = 0;
  virtual int Cleanup() = 0;
  // The error number of the last call that failed on this thread.
  virtual int LastError() const = 0;

  virtual bool LocalHostName(std::string& name) = 0;
  virtual bool LookUpName(const std::string& name, HostEntry& entry) = 0;
  virtual bool LookUpAddress(const std::string& dotted, HostEntry& entry) = 0;

  virtual SocketHandle Socket() = 0;  // kInvalidSocket on failure
  virtual bool Connect(SocketHandle s, const std::string& address, uint16_t port,
                       int timeoutMs) = 0;
  virtual bool LocalAddress(SocketHandle s, std::string& address, uint16_t& port) = 0;
  virtual bool Bind(SocketHandle s, const std::string& address, uint16_t port) = 0;
  virtual bool Listen(SocketHandle s, int backlog) = 0;
  virtual SocketHandle Accept(SocketHandle s, int timeoutMs) = 0;  // kInvalidSocket on failure
  virtual bool SetLingerZero(SocketHandle s) = 0;
  virtual bool Close(SocketHandle s) = 0;

  // Sends all bytes or fails; false on failure.
  virtual bool Send(SocketHandle s, const char* data, size_t size, int timeoutMs) = 0;
  // Bytes read (at most size), 0 when the peer closed the connection, -1 on failure.
  virtual int Recv(SocketHandle s, char* buffer, size_t size, int timeoutMs) = 0;
};

// True for a dotted IPv4 address such as "127.0.0.1".
bool IsDottedAddress(const std::string& text);

}  // namespace platform
