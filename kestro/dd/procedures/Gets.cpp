// MQR GETS ENTRY DATA: the values of the fields of one entry, with their help on request.
#include "kestro/dd/procedures/Handlers.h"

#include "base/Strings.h"
#include "kestro/dd/procedures/Request.h"

namespace kestro::dd::procedures {

DdReply Gets(Database& db, const DdRequest& request, const DdCaller&) {
  const Args args(request, 0);
  Errors errors;
  DdReply reply;
  reply.lines.push_back("[BEGIN_mqDATA]");
  const std::string iensText = args.Get("IENS");
  const FileDef* file = NeedFile(db, args.Get("FILE"), errors);
  const int64_t ien = TopLevelIen(iensText);
  if (file != nullptr && (ien == 0 || !db.Exists(file->number, ien))) {
    errors.Add(kNoEntry, "The entry " + iensText + " does not exist in file #" + file->number + ".",
               file->number, iensText);
    file = nullptr;
  }
  std::vector<const FieldDef*> fields;
  if (file != nullptr) {
    fields = NeedFields(*file, args.Get("FIELDS"), errors, true);
    const std::string flags = args.Get("FLAGS");
    bool internal = flags.find('I') != std::string::npos;
    bool external = flags.find('E') != std::string::npos;
    if (!internal && !external) external = true;
    const std::string letters = internal && external ? "B" : (internal ? "I" : "E");
    const std::string iens = std::to_string(ien) + ",";
    const auto values = db.Values(file->number, ien);
    const PointerLookup lookup = db.Lookup();
    for (const FieldDef* field : fields) {
      const auto it = values.find(field->number);
      const std::string stored = it == values.end() ? std::string() : it->second;
      const std::string head = file->number + "^" + iens + "^" + field->number + "^";
      if (field->type == FieldType::WordProcessing) {
        // No stored text is no lines, not one empty line.
        std::vector<std::string> text;
        if (!stored.empty()) text = base::Split(stored, '\n');
        reply.lines.push_back(head + "W^" + std::to_string(text.size()));
        for (std::string& line : text) reply.lines.push_back(std::move(line));
        continue;
      }
      reply.lines.push_back(head + letters);
      if (external) reply.lines.push_back(ToExternal(*field, stored, lookup));
      if (internal) reply.lines.push_back(stored);
    }
  }
  reply.lines.push_back("[END_mqDATA]");
  if (file != nullptr && args.Get("OPTIONS").find('?') != std::string::npos) {
    reply.lines.push_back("[BEGIN_mqHELP]");
    for (const FieldDef* field : fields) AppendHelpItem(file->number, *field, "?", reply.lines);
    reply.lines.push_back("[END_mqHELP]");
  }
  errors.AppendTo(reply.lines);
  return reply;
}

}  // namespace kestro::dd::procedures
