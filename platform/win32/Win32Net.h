#pragma once
// Sockets over Winsock; a time limit is kept with select or the socket's own send time-out, so
// no blocking hook is needed.

#include <map>
#include <mutex>

#include "platform/Net.h"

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
  // The send time-out each socket has (negative: none), so that it is set only when it changes.
  bool SetSendTimeout(SocketHandle s, int timeoutMs);
  void Forget(SocketHandle s);
  std::mutex mutex_;
  std::map<SocketHandle, int> sendTimeouts_;
};

}  // namespace platform::win32
