// MQR VALIDATOR: a value checked against its field, and its internal and external forms.
#include "kestro/dd/procedures/Handlers.h"

#include "kestro/dd/procedures/Request.h"

namespace kestro::dd::procedures {

DdReply Validator(Database& db, const DdRequest& request, const DdCaller&) {
  const Args args(request, 0);
  Errors errors;
  const std::string fileNumber = args.Get("FILE");
  const std::string fieldNumber = args.Get("FIELD");
  const std::string iens = args.Get("IENS");
  const std::string value = args.Get("VALUE");
  const FileDef* file = NeedFile(db, fileNumber, errors);
  const FieldDef* field = nullptr;
  if (file != nullptr) {
    field = file->Field(fieldNumber);
    if (field == nullptr)
      errors.Add(kNoField, "File #" + fileNumber + " does not have a field " + fieldNumber + ".",
                 fileNumber, iens, fieldNumber);
    // A new entry ("+1,") has no number yet; any other must exist.
    const bool placeholder = !iens.empty() && (iens[0] == '+' || iens[0] == '?');
    const int64_t ien = TopLevelIen(iens);
    if (!placeholder && (ien == 0 || !db.Exists(fileNumber, ien)))
      errors.Add(kNoEntry, "The entry " + iens + " does not exist in file #" + fileNumber + ".",
                 fileNumber, iens, fieldNumber);
  }
  std::optional<Converted> converted;
  if (errors.Empty()) {
    std::string reason;
    converted = ToInternal(*field, value, db.Lookup(), db.Today(), reason);
    if (!converted)
      errors.Add(kBadValue,
                 "The value '" + value + "' for field " + field->label + " is not valid. " + reason,
                 fileNumber, iens, fieldNumber, {"1^" + value});
  }
  DdReply reply;
  reply.lines.push_back("[Data]");
  if (converted) {
    reply.lines.push_back(converted->internal);
    reply.lines.push_back(converted->external);
  } else {
    reply.lines.push_back("^");
  }
  errors.AppendTo(reply.lines);
  return reply;
}

}  // namespace kestro::dd::procedures
