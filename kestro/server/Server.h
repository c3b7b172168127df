#pragma once
// The listener: answers each connect message, calls the client back at the address the
// connection came from and the port the message names, and serves the call-back connection on
// a thread of its own until the farewell, a closed socket or the idle time-out.

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "kestro/server/Faults.h"
#include "kestro/server/Procedures.h"
#include "kestro/server/UserStore.h"

namespace kestro {

// One line per event, safe from every thread.
class Log {
 public:
  explicit Log(FILE* out) : out_(out) {}
  void Line(const std::string& text);

 private:
  std::mutex mutex_;
  FILE* out_;
};

struct ListenOptions {
  std::string address = "127.0.0.1";
  int port = 9200;                 // 0: the system picks a free one
  std::string portFile;            // written with the bound port once the server listens
  int maxConnections = 64;         // connections beyond this are closed at once
  int messageTimeoutMs = 30000;    // a message that has begun must arrive within this
  int handshakeTimeoutMs = 10000;  // the connect message, and the call back's connect
};

class Server {
 public:
  Server(ListenOptions options, ServerInfo info, UserStore& users, const ProcedureTable& table,
         Faults& faults, Log& log);
  // Binds and listens; throws std::runtime_error on failure. Returns the bound port.
  int Listen();
  // Accepts until `stop` becomes true, then ends every connection and returns.
  void Run(const std::atomic<bool>& stop);

 private:
  void HandleConnection(int fd, std::string peer, int id);
  void Serve(int fd, Session& session, int id);
  bool SleepUnlessStopped(int ms);
  void Track(int fd, bool add);

  ListenOptions options_;
  ServerInfo info_;
  UserStore& users_;
  const ProcedureTable& table_;
  Faults& faults_;
  Log& log_;
  int listener_ = -1;
  const std::atomic<bool>* stop_ = nullptr;
  std::atomic<int> active_{0};
  std::mutex fdsMutex_;
  std::set<int> fds_;
};

}  // namespace kestro
