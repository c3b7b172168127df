#pragma once
// The remote procedures the server offers, and the rules of who may call them. Each group of
// procedures lives in a file of its own with one Register... function that adds its entries to
// the table; contexts (the options a client selects with "NQP CREATE CONTEXT") are the names
// that procedures list as the contexts they belong to.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kestro/server/Wire.h"

namespace kestro {

class UserStore;
class ProcedureTable;

// What the server tells about itself in the sign-on set-up and the broker information.
struct ServerInfo {
  std::string name = "KESTRO-SIM";
  std::string volume = "SIM";
  std::string uci = "KST";
  int port = 0;
  int idleTimeoutSeconds = 180;
};

// The state of one client connection.
struct Session {
  std::string peerAddress;  // where the connection came from (the call back went there)
  std::string clientHost;   // as the client named itself
  int64_t userId = 0;       // 0 while nobody is signed on
  std::string userName;
  int64_t pendingUserId = 0;  // codes accepted, but the verify code must change first
  int failedSignOns = 0;
  std::string context;  // the option selected last, empty when none
  std::string divisionCode;

  bool SignedOn() const { return userId != 0; }
};

struct Reply {
  std::vector<std::string> lines;  // the text: lines joined with line breaks
  std::string segment1;            // shown to the user by the client when not empty
  bool serverError = false;        // the text is then the byte 24 and errorText
  std::string errorText;

  static Reply Lines(std::vector<std::string> lines) {
    Reply reply;
    reply.lines = std::move(lines);
    return reply;
  }
  static Reply Text(std::string text) { return Lines({std::move(text)}); }
  static Reply Error(std::string text) {
    Reply reply;
    reply.serverError = true;
    reply.errorText = std::move(text);
    return reply;
  }
  // The bytes that go on the wire.
  std::string Encode() const;
};

struct CallContext {
  Session& session;
  UserStore& users;
  const ServerInfo& server;
  const ProcedureTable* table = nullptr;  // set by Dispatch: the table the call came through
};

using Handler = std::function<Reply(CallContext&, const CallRequest&)>;

enum class Access {
  Always,     // sign-on and connection upkeep: callable before sign-on
  SignedOn,   // any signed-on user, whatever the context
  InContext,  // only while one of the procedure's contexts is selected
};

struct Procedure {
  std::string name;
  Access access = Access::InContext;
  std::set<std::string> contexts;
  Handler handler;
};

class ProcedureTable {
 public:
  void Add(Procedure procedure);
  // A context that exists before (or without) procedures of its own.
  void AddContext(const std::string& option) { contexts_.insert(option); }
  const Procedure* Find(const std::string& name) const;
  // True when some procedure belongs to the context (an option the server knows).
  bool IsContext(const std::string& option) const;
  // Runs the call when the session may make it, else answers with a server error that says why.
  Reply Dispatch(CallContext& context, const CallRequest& request) const;
  size_t Size() const { return procedures_.size(); }

 private:
  std::map<std::string, Procedure> procedures_;
  std::set<std::string> contexts_;
};

// The literal text of parameter `index`, or empty when it is missing or not a single text.
std::string LiteralParam(const CallRequest& request, size_t index);

// The groups of procedures; each is defined in its own file.
void RegisterBrokerProcedures(ProcedureTable& table);  // NQP ...
void RegisterSignOnProcedures(ProcedureTable& table);  // ZDS ...
void RegisterTestProcedures(ProcedureTable& table);    // KXSIM ... (context "KX SIM TESTS")

// Every procedure the server offers.
ProcedureTable AllProcedures();

}  // namespace kestro
