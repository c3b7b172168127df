#pragma once
// A slow link on 127.0.0.1 for tests and benchmarks: it stands between a broker client and a
// server and holds every chunk back by a chosen time in each direction. It reads the connect
// message a client sends first and names its own second listener there, so that the server's
// call back comes through the relay too and every call pays the delay both ways. POSIX only;
// it never listens or connects anywhere but 127.0.0.1.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testbed {

class LatencyRelay {
 public:
  // Listens on a free port of 127.0.0.1 and relays to serverPort there; throws
  // std::runtime_error when it cannot listen.
  LatencyRelay(int serverPort, std::chrono::milliseconds delay);
  ~LatencyRelay();  // ends every relayed connection
  LatencyRelay(const LatencyRelay&) = delete;
  LatencyRelay& operator=(const LatencyRelay&) = delete;

  int Port() const { return port_; }
  std::chrono::milliseconds Delay() const { return delay_; }

  // The connect message with the port it names replaced (the port it named in *named); the
  // message unchanged when it is not a whole connect message.
  static std::string WithCallBackPort(const std::string& message, int port, int* named = nullptr);

 private:
  struct Link;
  void Accept(int listener, bool callBack);
  void Relay(int from, int to, bool rewriteConnect, std::shared_ptr<Link> link);

  int serverPort_;
  std::chrono::milliseconds delay_;
  int listener_ = -1;
  int callBackListener_ = -1;
  int port_ = 0;
  int callBackPort_ = 0;
  std::atomic<int> clientPort_{0};  // the client's own listener, from its connect message
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<int> sockets_;  // every relayed socket, so that stopping can wake its threads
  std::vector<std::thread> threads_;
};

}  // namespace testbed
