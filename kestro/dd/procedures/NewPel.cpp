// JVAPI NEW PEL: a new interview record, numbered by the server.
#include "kestro/dd/procedures/Handlers.h"

#include "kestro/dd/procedures/Request.h"

namespace kestro::dd::procedures {

DdReply NewPel(Database& db, const DdRequest&, const DdCaller&) {
  db.Begin();
  int64_t ien = 0;
  try {
    ien = db.NewEntry("604");
    db.SetValue("604", ien, ".01", std::to_string(ien));
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
  return DdReply{{"[DATA]", std::to_string(ien)}, {}};
}

}  // namespace kestro::dd::procedures
