// MQR DELETE ENTRY: an entry removed, unless other entries point to it.
#include "kestro/dd/procedures/Handlers.h"

#include "kestro/dd/procedures/Request.h"

namespace kestro::dd::procedures {

DdReply DeleteEntry(Database& db, const DdRequest& request, const DdCaller&) {
  const Args args(request, 0);
  Errors errors;
  const std::string fileNumber = args.Get("FILE");
  const std::string iens = args.Get("IENS");
  const FileDef* file = NeedFile(db, fileNumber, errors);
  const int64_t ien = TopLevelIen(iens);
  if (file != nullptr && (ien == 0 || !db.Exists(fileNumber, ien)))
    errors.Add(kNoEntry, "The entry " + iens + " does not exist in file #" + fileNumber + ".",
               fileNumber, iens);
  if (errors.Empty()) {
    // An entry that others point to stays: deleting it would leave them pointing nowhere.
    for (const FieldDef* pointer : db.Dict().PointersTo(fileNumber)) {
      if (!db.WithValue(pointer->file, pointer->number, std::to_string(ien)).empty()) {
        errors.Add(kInUse,
                   "Entry " + iens + " of file #" + fileNumber + " is still used by file #" +
                       pointer->file + ".",
                   fileNumber, iens);
        break;
      }
    }
  }
  if (!errors.Empty()) return ErrorsOnly(errors, {"0"});
  db.Begin();
  try {
    db.Delete(fileNumber, ien);
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
  return DdReply{{"1"}, {}};
}

}  // namespace kestro::dd::procedures
