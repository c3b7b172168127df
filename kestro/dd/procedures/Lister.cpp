// MQR LISTER: the entries of a file in the order of an index, a page at a time.
#include "kestro/dd/procedures/Handlers.h"

#include "kestro/dd/procedures/Request.h"
#include "kestro/dd/procedures/Walk.h"

namespace kestro::dd::procedures {

DdReply Lister(Database& db, const DdRequest& request, const DdCaller&) {
  const Args args(request, 0);
  Errors errors;
  const FileDef* file = NeedFile(db, args.Get("FILE"), errors);
  if (file == nullptr) return ErrorsOnly(errors);
  const std::vector<const FieldDef*> fields = NeedFields(*file, args.Get("FIELDS"), errors, false);

  const std::string flags = args.Get("FLAGS");
  for (char c : flags)
    if (std::string("IBPQ").find(c) == std::string::npos)
      errors.Add(kBadParameter, std::string("The lister does not know the flag ") + c + ".",
                 file->number);
  const bool internal = flags.find('I') != std::string::npos;
  const bool packed = flags.find('P') != std::string::npos;
  if (!args.Get("IENS").empty())
    errors.Add(kBadParameter, "File #" + file->number + " has no sub-files.", file->number,
               args.Get("IENS"));
  if (!args.Get("ID").empty())
    errors.Add(kBadParameter, "Identifier expressions are not supported.", file->number);

  Walk walk;
  walk.file = file->number;
  walk.backwards = flags.find('B') != std::string::npos;
  const std::string max = args.Get("MAX");
  if (!max.empty() && max != "*") {
    if (!IsNumber(max) || ToNumber(max) == 0)
      errors.Add(kBadParameter, "MAX must be a positive number or \"*\".", file->number);
    else
      walk.max = ToNumber(max);
  }
  const std::string xref = args.Get("XREF");
  if (xref.empty() || xref == "B") {
    walk.index = "B";
  } else if (xref == "#") {
    walk.index = "#";
  } else {
    errors.Add(kNoIndex, "File #" + file->number + " has no index " + xref + ".", file->number);
  }
  const std::optional<Screen> screen = NeedScreen(args.Get("SCREEN"), errors);
  walk.screen = screen ? &*screen : nullptr;
  walk.part = args.Get("PART");
  walk.from = args.Get("FROM");
  walk.hasFrom = !walk.from.empty();
  const std::string fromIen = args.Get("FROM,IEN");
  if (walk.index == "#") {
    walk.fromIen = ToNumber(walk.from);
    if (walk.hasFrom && !IsNumber(walk.from))
      errors.Add(kBadParameter, "FROM must be an entry number for the index #.", file->number);
  } else if (walk.hasFrom) {
    // Without an entry number, entries whose key equals FROM are passed over too.
    walk.fromIen = !fromIen.empty() ? ToNumber(fromIen)
                                    : (walk.backwards ? 0 : std::numeric_limits<int64_t>::max());
  }
  if (!errors.Empty()) return ErrorsOnly(errors);

  const std::string options = args.Get("OPTIONS");
  const bool wid = options.find("WID") != std::string::npos;
  const bool ix = options.find("IX") != std::string::npos;

  bool more = false;
  const std::vector<Found> found = Collect(db, *file, walk, more);
  DdReply reply;
  if (more && !found.empty()) {
    reply.lines.push_back("[Misc]");
    reply.lines.push_back("1^" + found.back().key + "^" + std::to_string(found.back().ien));
  }
  if (packed) {
    const PointerLookup lookup = db.Lookup();
    reply.lines.push_back("[BEGIN_mqDATA]");
    for (const Found& f : found) {
      std::string line = std::to_string(f.ien);
      const auto values = db.Values(file->number, f.ien);
      for (const FieldDef* field : fields)
        line += "^" + FieldValue(*field, values, internal, lookup);
      reply.lines.push_back(std::move(line));
    }
    reply.lines.push_back("[END_mqDATA]");
  } else {
    AppendUnpacked(db, *file, found, fields, internal, ix, wid, reply.lines);
  }
  return reply;
}

}  // namespace kestro::dd::procedures
