#include "platform/fake/FakeNet.h"

#include "platform/MessageWait.h"

#include <cstring>

namespace platform::fake {

void FakeNet::Fail(const std::string& operation, int code, int skip) {
  failures_.push_back({operation, code, skip});
}

void FakeNet::Wait(const char* operation, int timeoutMs) {
  if (recording) waits.emplace_back(operation, timeoutMs);
}

bool FakeNet::Failing(const char* operation) {
  if (recording) calls.emplace_back(operation);
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (it->operation != operation) continue;
    if (it->skip > 0) {
      --it->skip;
      return false;
    }
    lastError_ = it->code;
    failures_.erase(it);
    return true;
  }
  return false;
}

bool FakeNet::Known(SocketHandle s) {
  const auto it = sockets.find(s);
  if (it == sockets.end() || !it->second.open) {
    lastError_ = kErrNotSocket;
    return false;
  }
  return true;
}

int FakeNet::Startup() {
  if (Failing("Startup")) return lastError_;
  ++startups;
  return 0;
}

int FakeNet::Cleanup() {
  if (Failing("Cleanup")) return lastError_;
  ++cleanups;
  return 0;
}

bool FakeNet::LocalHostName(std::string& name) {
  if (Failing("LocalHostName")) return false;
  name = hostName;
  return true;
}

bool FakeNet::LookUpName(const std::string& name, HostEntry& entry) {
  if (Failing("LookUpName")) return false;
  const auto it = hostsByName.find(name);
  if (it == hostsByName.end()) {
    lastError_ = kErrHostNotFound;
    return false;
  }
  entry = it->second;
  return true;
}

bool FakeNet::LookUpAddress(const std::string& dotted, HostEntry& entry) {
  if (Failing("LookUpAddress")) return false;
  const auto it = hostsByAddress.find(dotted);
  entry = it != hostsByAddress.end() ? it->second : HostEntry{dotted, dotted};
  return true;
}

SocketHandle FakeNet::Socket() {
  if (Failing("Socket")) return kInvalidSocket;
  const SocketHandle s = next_++;
  sockets[s] = FakeSocket{};
  return s;
}

bool FakeNet::Connect(SocketHandle s, const std::string& address, uint16_t port, int timeoutMs) {
  Wait("Connect", timeoutMs);
  if (Failing("Connect") || !Known(s)) return false;
  auto& socket = sockets[s];
  socket.remoteAddress = address;
  socket.remotePort = port;
  socket.localAddress = localAddress;
  socket.localPort = nextEphemeral_++;
  return true;
}

bool FakeNet::LocalAddress(SocketHandle s, std::string& address, uint16_t& port) {
  if (Failing("LocalAddress") || !Known(s)) return false;
  address = sockets[s].localAddress;
  port = sockets[s].localPort;
  return true;
}

bool FakeNet::Bind(SocketHandle s, const std::string& address, uint16_t port) {
  if (Failing("Bind") || !Known(s)) return false;
  sockets[s].localAddress = address;
  sockets[s].localPort = port == 0 ? listenerPort : port;
  return true;
}

bool FakeNet::Listen(SocketHandle s, int) {
  if (Failing("Listen") || !Known(s)) return false;
  sockets[s].listening = true;
  return true;
}

SocketHandle FakeNet::Accept(SocketHandle s, int timeoutMs) {
  Wait("Accept", timeoutMs);
  if (Failing("Accept") || !Known(s)) return kInvalidSocket;
  const SocketHandle accepted = next_++;
  auto& socket = sockets[accepted];
  socket.localAddress = sockets[s].localAddress;
  socket.localPort = sockets[s].localPort;
  return accepted;
}

bool FakeNet::SetLingerZero(SocketHandle s) {
  if (Failing("SetLingerZero") || !Known(s)) return false;
  sockets[s].lingerZero = true;
  return true;
}

bool FakeNet::Close(SocketHandle s) {
  if (Failing("Close") || !Known(s)) return false;
  sockets[s].open = false;
  return true;
}

bool FakeNet::Send(SocketHandle s, const char* data, size_t size, int timeoutMs) {
  Wait("Send", timeoutMs);
  if (Failing("Send") || !Known(s)) return false;
  const std::string bytes(data, size);
  sockets[s].sent += bytes;
  if (OnSend) OnSend(s, bytes);
  return true;
}

int FakeNet::Recv(SocketHandle s, char* buffer, size_t size, int timeoutMs) {
  Wait("Recv", timeoutMs);
  if (OnWait) {
    const MessageWaitScope waiting;
    // A copy: what it runs may replace or clear OnWait.
    const auto onWait = OnWait;
    onWait(s);
  }
  if (Failing("Recv") || !Known(s)) return -1;
  auto& socket = sockets[s];
  if (socket.incoming.empty()) {
    if (socket.peerClosed) {
      lastError_ = 0;
      return 0;
    }
    lastError_ = kErrInterrupted;
    return -1;
  }
  std::string& chunk = socket.incoming.front();
  const size_t n = chunk.size() < size ? chunk.size() : size;
  std::memcpy(buffer, chunk.data(), n);
  chunk.erase(0, n);
  if (chunk.empty()) socket.incoming.pop_front();
  lastError_ = 0;
  return static_cast<int>(n);
}

}  // namespace platform::fake
