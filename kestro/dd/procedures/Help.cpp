// MQR GET DD HELP: the help of one field.
#include "kestro/dd/procedures/Handlers.h"

#include "kestro/dd/procedures/Request.h"

namespace kestro::dd::procedures {

DdReply Help(Database& db, const DdRequest& request, const DdCaller&) {
  const Args args(request, 0);
  Errors errors;
  const std::string fileNumber = args.Get("FILE");
  const std::string fieldNumber = args.Get("FIELD");
  std::string flags = args.Get("FLAGS");
  if (flags != "??") flags = "?";
  DdReply reply;
  reply.lines.push_back("[BEGIN_mqHELP]");
  const FieldDef* field = nullptr;
  if (NeedFile(db, fileNumber, errors) != nullptr) {
    field = db.Dict().Field(fileNumber, fieldNumber);
    if (field == nullptr)
      errors.Add(kNoField, "File #" + fileNumber + " does not have a field " + fieldNumber + ".",
                 fileNumber, "", fieldNumber);
  }
  if (field != nullptr) AppendHelpItem(fileNumber, *field, flags, reply.lines);
  reply.lines.push_back("[END_mqHELP]");
  errors.AppendTo(reply.lines);
  return reply;
}

}  // namespace kestro::dd::procedures
