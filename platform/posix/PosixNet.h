#pragma once
// Sockets over the POSIX calls, with errno reported as the matching Winsock number.

#include "platform/Net.h"
#include "platform/SocketTimeouts.h"

namespace platform::posix {

class PosixNet : public Net {
 public:
  int Startup() override { return 0; }
  int Cleanup() override { return 0; }
  int LastError() const override;

  bool LocalHostName(std::string& name) override;
  bool LookUpName(const std::string& name, HostEntry& entry) override;
  bool LookUpAddress(const std::string& dotted, HostEntry& entry) override;

  SocketHandle Socket() override;
  bool Connect(SocketHandle s, const std::string& address, uint16_t port, int timeoutMs) override;
  bool LocalAddress(SocketHandle s, std::string& address, uint16_t& port) override;
  bool Bind(SocketHandle s, const std::string& address, uint16_t port) override;
  bool Listen(SocketHandle s, int backlog) override;
  SocketHandle Accept(SocketHandle s, int timeoutMs) override;
  bool SetLingerZero(SocketHandle s) override;
  bool Close(SocketHandle s) override;
  bool Send(SocketHandle s, const char* data, size_t size, int timeoutMs) override;
  int Recv(SocketHandle s, char* buffer, size_t size, int timeoutMs) override;

 private:
  // Receives wait with the socket's own time limit.
  bool SetReceiveTimeout(int fd, int timeoutMs);
  SocketTimeouts receiveTimeouts_;
};

// The Winsock number for a system error number (the number itself when there is none).
int WinsockCodeOfErrno(int error);

}  // namespace platform::posix
