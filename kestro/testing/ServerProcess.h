#pragma once
// Starts a real kestro-sim for a test: on a free port of 127.0.0.1, with a fresh database in a
// temporary folder, seeded with the demo users, and stops it again.
//
//   kestro::testing::ServerProcess server;             // started and listening, or it throws
//   broker.SetServer(server.Host()); broker.ListenerPort = server.Port();  // a TRPCBroker
//   server.SetFaults({"ZDS INTRO MSG: times 1 close-mid-reply"});  // from the next call on
//   ...                                                // stopped by the destructor
//
// The demo users sign on with the codes below (test codes, known only to the tests). By default
// KESTRO,CLINICIAN signs on silently; ServerOptions::autoSignOn = false makes every sign-on ask
// for codes. Fault rules: see kestro/README.md.

#include <sys/types.h>
#include <string>
#include <vector>

namespace kestro::testing {

struct DemoCodes {
  const char* access;
  const char* verify;
};
inline constexpr DemoCodes kClinician{"CLIN1234", "CLIN1234!"};  // KESTRO,CLINICIAN
inline constexpr DemoCodes kNewCode{"NEWC1234", "NEWC1234!"};    // KESTRO,NEWCODE
inline constexpr DemoCodes kDivisions{"DIVS1234", "DIVS1234!"};  // KESTRO,DIVISIONS
inline constexpr DemoCodes kLocked{"LOCK1234", "LOCK1234!"};     // KESTRO,LOCKED

struct ServerOptions {
  bool autoSignOn = true;                   // KESTRO,CLINICIAN signs on silently from 127.0.0.1
  std::vector<std::string> settings;        // extra "key = value" lines for the settings file
  std::vector<std::string> faults;          // fault rules written to the control file at start
  std::vector<std::string> extraArguments;  // further kestro-sim options
};

class ServerProcess {
 public:
  // Starts kestro-sim and waits (up to 20 s) until it listens; throws std::runtime_error with
  // the server's log when it does not.
  explicit ServerProcess(ServerOptions options = {});
  ~ServerProcess();  // Stop()
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& Host() const { return host_; }  // "127.0.0.1"
  int Port() const { return port_; }
  // Replaces the fault rules of the control file; the server applies them from its next
  // handshake or call on. An empty list clears them.
  void SetFaults(const std::vector<std::string>& rules);
  const std::string& DatabasePath() const { return db_; }
  std::string Log() const;  // everything the server has logged so far
  // Asks the server to end (SIGTERM; SIGKILL after 5 s) and removes the temporary folder.
  void Stop();

 private:
  std::string dir_, db_, host_ = "127.0.0.1";
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace kestro::testing
