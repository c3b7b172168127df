#include "kestro/server/DdProcedures.h"

#include "kestro/dd/Procedures.h"

namespace kestro {

void RegisterDdProcedures(ProcedureTable& table, dd::Database& db) {
  for (const dd::DdProcedure& p : dd::Procedures()) {
    Procedure procedure;
    procedure.name = p.name;
    procedure.access = Access::InContext;
    procedure.contexts = {p.context};
    procedure.handler = [&db](CallContext& context, const CallRequest& request) {
      dd::DdRequest ddRequest;
      ddRequest.procedure = request.procedure;
      for (const ParamValue& value : request.params) {
        dd::DdParam param;
        param.isList = value.kind == ParamValue::Kind::List;
        param.value = value.value;
        param.pairs = value.pairs;
        ddRequest.params.push_back(std::move(param));
      }
      dd::DdReply reply = dd::Dispatch(db, ddRequest, dd::DdCaller{context.session.userId});
      if (!reply.serverError.empty()) return Reply::Error(reply.serverError);
      return Reply::Lines(std::move(reply.lines));
    };
    table.Add(std::move(procedure));
  }
}

void SeedDdFiles(const std::string& name, UserStore& users, dd::Database& db) {
  // The store numbers its users from 1 and never reuses a number; a long gap means the end.
  std::vector<dd::SeedPerson> persons;
  for (int64_t id = 1, misses = 0; misses < 100; ++id) {
    const std::optional<User> user = users.UserById(id);
    if (!user) {
      ++misses;
      continue;
    }
    misses = 0;
    persons.push_back({user->id, user->name});
  }
  dd::SeedDemo(db, persons, name == "large" ? dd::kLargePersons : dd::kDemoPersons);
}

}  // namespace kestro
