// The connection procedures of the broker itself: contexts, keep-alive and broker information.

#include "broker/CodeRows.h"
#include "kestro/server/Procedures.h"
#include "kestro/server/UserStore.h"

namespace kestro {
namespace {

Reply CreateContext(CallContext& call, const CallRequest& request) {
  Session& session = call.session;
  // A refused context leaves none selected, so nothing of the previous one stays callable.
  session.context.clear();
  if (!session.SignedOn())
    return Reply::Text("Application context cannot be created before sign-on.");
  std::string option;
  if (!broker::Decrypt(LiteralParam(request, 0), option))
    return Reply::Text("The option name could not be read.");
  if (option.empty()) return Reply::Text("No option was named.");
  const bool known = call.table != nullptr && call.table->IsContext(option);
  if (!known || !call.users.HoldsOption(session.userId, option))
    return Reply::Text("User " + session.userName + " does not have access to option '" + option +
                       "'.");
  session.context = option;
  return Reply::Text("1");
}

Reply ImHere(CallContext&, const CallRequest&) {
  return Reply::Text("1");
}

// Line 0 is how long (in seconds) the server keeps an idle connection; the client derives its
// keep-alive interval from it.
Reply BrokerInfo(CallContext& call, const CallRequest&) {
  return Reply::Text(std::to_string(call.server.idleTimeoutSeconds));
}

}  // namespace

void RegisterBrokerProcedures(ProcedureTable& table) {
  table.Add({"NQP CREATE CONTEXT", Access::Always, {}, CreateContext});
  table.Add({"NQP IM HERE", Access::Always, {}, ImHere});
  table.Add({"NQP GET BROKER INFO", Access::Always, {}, BrokerInfo});
}

}  // namespace kestro
