#pragma once
// Sockets for tests: nothing leaves the process. Each socket keeps what was sent on it and a
// queue of chunks to hand out, one chunk per receive (a chunk larger than the buffer is handed
// out in parts). A receive on an empty queue waits out its time limit (fails with 10004),
// unless the peer has closed, when it returns 0. A test answers what the code sends through
// OnSend, and makes any call fail once with Fail.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Net.h"

namespace platform::fake {

class FakeNet : public Net {
 public:
  struct FakeSocket {
    std::deque<std::string> incoming;
    std::string sent;
    bool peerClosed = false;
    bool open = true;
    bool lingerZero = false;
    bool listening = false;
    std::string localAddress;
    uint16_t localPort = 0;
    std::string remoteAddress;
    uint16_t remotePort = 0;
  };

  int Startup() override;
  int Cleanup() override;
  int LastError() const override { return lastError_; }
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

  // The next call of the operation (by its method name, e.g. "Recv"), after skip successful
  // ones, fails with the code.
  void Fail(const std::string& operation, int code, int skip = 0);
  // Queues a chunk on a socket.
  void Deliver(SocketHandle s, std::string chunk) { sockets.at(s).incoming.push_back(chunk); }
  FakeSocket& At(SocketHandle s) { return sockets.at(s); }

  // The machine as the code sees it.
  std::string hostName = "WS1";
  std::map<std::string, HostEntry> hostsByName{{"WS1", {"WS1.example", "192.0.2.7"}}};
  std::map<std::string, HostEntry> hostsByAddress;
  std::string localAddress = "192.0.2.7";  // of every connected socket
  uint16_t listenerPort = 1234;            // chosen when binding to port 0

  std::function<void(SocketHandle, const std::string&)> OnSend;
  // What the window thread handles while a receive waits: run at each receive, inside a
  // message wait, before it reads.
  std::function<void(SocketHandle)> OnWait;

  std::map<SocketHandle, FakeSocket> sockets;
  std::vector<std::string> calls;                  // operations in order
  std::vector<std::pair<std::string, int>> waits;  // operation and time limit of each wait
  // Whether calls and waits are kept: a fuzz target reads neither, and keeping them costs more
  // than the reading they record.
  bool recording = true;
  int startups = 0;
  int cleanups = 0;

 private:
  bool Failing(const char* operation);
  void Wait(const char* operation, int timeoutMs);
  bool Known(SocketHandle s);
  struct Failure {
    std::string operation;
    int code;
    int skip;
  };
  std::vector<Failure> failures_;
  int lastError_ = 0;
  SocketHandle next_ = 100;
  uint16_t nextEphemeral_ = 50000;
};

}  // namespace platform::fake
