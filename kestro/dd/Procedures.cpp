#include "kestro/dd/Procedures.h"

#include "kestro/dd/procedures/Handlers.h"

namespace kestro::dd {

using namespace procedures;

const std::vector<DdProcedure>& Procedures() {
  static const std::vector<DdProcedure> table = {
      {"MQR LISTER", "QM BROKER1", Lister},
      {"MQR GETS ENTRY DATA", "QM BROKER1", Gets},
      {"MQR VALIDATOR", "QM BROKER1", Validator},
      {"MQR FILER", "QM BROKER1", Filer},
      {"MQR DELETE ENTRY", "QM BROKER1", DeleteEntry},
      {"MQR FINDER", "QM BROKER1", Finder},
      {"MQR FIND1", "QM BROKER1", FindOne},
      {"MQR GET DD HELP", "QM BROKER1", Help},
      {"JVAPI NEW PEL", "QM BROKER1", NewPel},
      {"KXWU NEWPERS", "KX DAXO GUI CHART", NewPersons},
  };
  return table;
}

DdReply Dispatch(Database& db, const DdRequest& request, const DdCaller& caller) {
  for (const DdProcedure& p : Procedures()) {
    if (request.procedure != p.name) continue;
    std::lock_guard<std::mutex> lock(db.Mutex());
    try {
      return p.handler(db, request, caller);
    } catch (const DatabaseError& e) {
      return DdReply{{}, std::string("The database failed: ") + e.what()};
    }
  }
  return DdReply{{}, "Remote procedure '" + request.procedure + "' doesn't exist on the server."};
}

}  // namespace kestro::dd
