#pragma once
// Sockets over Winsock; a time limit is kept with select or the socket's own send time-out, so
// no blocking hook is needed.

#include "platform/Net.h"
#include "platform/SocketTimeouts.h"

namespace platform::win32 {

class Win32Net : public Net {
 public:
  int Startup() override;
  int Cleanup() override;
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
  // Sends keep the time limit with the socket's own send time-out (negative: none).
  bool SetSendTimeout(SocketHandle s, int timeoutMs);
  SocketTimeouts sendTimeouts_;
};

}  // namespace platform::win32
