#include "kestro/dd/procedures/Walk.h"

#include "kestro/dd/procedures/Request.h"

namespace kestro::dd::procedures {

namespace {

std::string FieldList(const std::vector<const FieldDef*>& fields) {
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) text += (i ? ";" : "") + fields[i]->number;
  return text;
}

}  // namespace

std::vector<Found> Collect(Database& db, const FileDef& file, const Walk& walk, bool& more) {
  std::vector<Found> found;
  more = false;
  auto visit = [&](int64_t ien, const std::string& key) {
    if (!walk.part.empty() && !StartsWith(key, walk.part)) {
      // Past the keys that begin with the prefix: nothing further can match.
      const bool past = walk.backwards ? key < walk.part : key > walk.part;
      return !past;
    }
    if (walk.screen != nullptr && !walk.screen->Passes(db.ZeroNode(file.number, ien))) return true;
    if (static_cast<int64_t>(found.size()) >= walk.max) {
      more = true;
      return false;
    }
    found.push_back({ien, key});
    return true;
  };
  if (walk.index == "#") {
    db.WalkByNumber(file.number, walk.fromIen, walk.hasFrom, walk.backwards, visit);
  } else {
    std::string from = walk.from;
    int64_t fromIen = walk.fromIen;
    bool hasFrom = walk.hasFrom;
    // Start at the prefix when it lies ahead of the starting point; walking backwards, just
    // past the last key that can begin with it.
    if (!walk.part.empty() && !walk.backwards && (!hasFrom || from < walk.part)) {
      from = walk.part;
      fromIen = 0;
      hasFrom = true;
    }
    const std::string end = walk.part + "\xff";
    if (!walk.part.empty() && walk.backwards && (!hasFrom || from > end)) {
      from = end;
      fromIen = 0;
      hasFrom = true;
    }
    db.WalkByValue(file.number, file.nameField, from, fromIen, hasFrom, walk.backwards, visit);
  }
  return found;
}

std::string FieldValue(const FieldDef& field, const std::map<std::string, std::string>& values,
                       bool internal, const PointerLookup& lookup) {
  const auto it = values.find(field.number);
  if (it == values.end()) return {};
  return internal ? it->second : ToExternal(field, it->second, lookup);
}

// The unpacked list of entries the lister and the finder answer with.
void AppendUnpacked(Database& db, const FileDef& file, const std::vector<Found>& found,
                    const std::vector<const FieldDef*>& fields, bool internal, bool ix, bool wid,
                    std::vector<std::string>& lines) {
  const PointerLookup lookup = db.Lookup();
  lines.push_back("BEGIN_IENs");
  for (const Found& f : found) lines.push_back(std::to_string(f.ien));
  lines.push_back("END_IENs");
  if (ix) {
    lines.push_back("BEGIN_IXVALUES");
    lines.push_back("1");
    for (const Found& f : found) lines.push_back(f.key);
    lines.push_back("END_IXVALUES");
  }
  if (!fields.empty()) {
    lines.push_back("BEGIN_IDVALUES");
    lines.push_back(FieldList(fields) + "^" + std::to_string(fields.size()));
    for (const Found& f : found) {
      const auto values = db.Values(file.number, f.ien);
      for (const FieldDef* field : fields)
        lines.push_back(FieldValue(*field, values, internal, lookup));
    }
    lines.push_back("END_IDVALUES");
  }
  if (wid) {
    // No file of this server has write identifiers.
    lines.push_back("BEGIN_WIDVALUES");
    lines.push_back("END_WIDVALUES");
  }
}

}  // namespace kestro::dd::procedures
