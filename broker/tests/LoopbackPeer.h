#pragma once
// A tiny server on 127.0.0.1 for tests and benchmarks that need real sockets: it answers the
// connect message with "accept", calls back to 127.0.0.1 on the port the message names, and
// answers each request from a handler until the farewell or a close. POSIX only.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "broker/tests/FakeServer.h"

namespace broker::testing {

class LoopbackPeer {
 public:
  using Handler = std::function<std::string(const DecodedRequest&)>;

  // Answers a silent sign-on and "NQP CREATE CONTEXT"; every other procedure through handler.
  explicit LoopbackPeer(Handler handler);
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int Port() const { return port_; }
  std::vector<std::string> Procedures();
  int Farewells() const { return farewells_; }
  std::string LastConnectMessage();

 private:
  void Serve();
  void ServeCalls(int fd);
  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> farewells_{0};
  std::mutex mutex_;
  std::vector<std::string> procedures_;
  std::string lastConnectMessage_;
  std::thread thread_;
};

// Reads one whole message ("{NQP}", five digits and the rest); false on a close or error.
bool ReadMessage(int fd, std::string& message);
// Writes all bytes; false on failure.
bool WriteAll(int fd, const std::string& bytes);

}  // namespace broker::testing
