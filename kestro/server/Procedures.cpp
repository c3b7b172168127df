#include "kestro/server/Procedures.h"

namespace kestro {

std::string Reply::Encode() const {
  if (serverError) return EncodeServerError(errorText);
  return EncodeReply(JoinLines(lines), segment1);
}

void ProcedureTable::Add(Procedure procedure) {
  for (const std::string& context : procedure.contexts) contexts_.insert(context);
  std::string name = procedure.name;
  procedures_[name] = std::move(procedure);
}

const Procedure* ProcedureTable::Find(const std::string& name) const {
  const auto found = procedures_.find(name);
  return found == procedures_.end() ? nullptr : &found->second;
}

bool ProcedureTable::IsContext(const std::string& option) const {
  return contexts_.count(option) > 0;
}

Reply ProcedureTable::Dispatch(CallContext& context, const CallRequest& request) const {
  const Procedure* procedure = Find(request.procedure);
  const bool open = procedure != nullptr && procedure->access == Access::Always;
  // Before sign-on a caller learns nothing about which procedures exist.
  if (!open && !context.session.SignedOn())
    return Reply::Error("Remote procedure '" + request.procedure +
                        "' cannot be called before sign-on.");
  if (procedure == nullptr)
    return Reply::Error("Remote procedure '" + request.procedure +
                        "' doesn't exist on the server.");
  if (procedure->access == Access::InContext &&
      procedure->contexts.count(context.session.context) == 0) {
    const std::string current = context.session.context.empty()
                                    ? "no context"
                                    : "context '" + context.session.context + "'";
    return Reply::Error("Remote procedure '" + request.procedure + "' is not registered to " +
                        current + ".");
  }
  context.table = this;
  return procedure->handler(context, request);
}

std::string LiteralParam(const CallRequest& request, size_t index) {
  if (index >= request.params.size()) return {};
  const ParamValue& param = request.params[index];
  return param.kind == ParamValue::Kind::List ? std::string() : param.value;
}

ProcedureTable AllProcedures() {
  ProcedureTable table;
  // The workstation programs' own options; their procedures register into them.
  table.AddContext("QM BROKER1");
  table.AddContext("KX DAXO GUI CHART");
  RegisterBrokerProcedures(table);
  RegisterSignOnProcedures(table);
  RegisterTestProcedures(table);
  return table;
}

}  // namespace kestro
