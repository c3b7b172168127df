#include "kestro/dd/Procedures.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "kestro/dd/Screen.h"

namespace kestro::dd {

namespace {

// ---- request parameters -------------------------------------------------------------------

// A list parameter by subscript, the double quotes of the subscripts dropped: "FILE" is read
// as FILE and "FROM","IEN" as FROM,IEN. The first of repeated subscripts counts.
class Args {
 public:
  Args(const DdRequest& request, size_t index) {
    if (index >= request.params.size() || !request.params[index].isList) return;
    for (const auto& [subscript, value] : request.params[index].pairs) {
      std::string key;
      for (char c : subscript)
        if (c != '"') key += c;
      pairs_.emplace_back(std::move(key), value);
    }
  }
  std::string Get(const std::string& key) const {
    for (const auto& [k, v] : pairs_)
      if (k == key) return v;
    return {};
  }
  bool Has(const std::string& key) const {
    for (const auto& [k, v] : pairs_)
      if (k == key) return true;
    return false;
  }
  const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

std::string Literal(const DdRequest& request, size_t index) {
  if (index >= request.params.size() || request.params[index].isList) return {};
  return request.params[index].value;
}

bool Digits(const std::string& text) {
  if (text.empty() || text.size() > 15) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int64_t ToNumber(const std::string& text) {
  return Digits(text) ? std::stoll(text) : 0;
}

// "123," or "123": the entry number of a top-level file, 0 for anything else.
int64_t TopLevelIen(const std::string& iens) {
  std::string text = iens;
  if (!text.empty() && text.back() == ',') text.pop_back();
  return ToNumber(text);
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t at = text.find(';', start);
    std::string item = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!item.empty()) out.push_back(std::move(item));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// ---- error sections -----------------------------------------------------------------------

std::string Clean(std::string text, bool piece) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127 || (piece && c == '^')) c = ' ';
  return text;
}

enum ErrorCode {
  kBadParameter = 202,
  kNoScreen = 110,
  kNoIndex = 120,
  kNoFile = 401,
  kNoField = 501,
  kNoEntry = 601,
  kBadValue = 701,
  kAmbiguous = 299,
  kInUse = 1610,
};

struct DdError {
  int number = 0;
  std::string file, iens, field;
  std::vector<std::string> parameters;
  std::string text;
};

class Errors {
 public:
  void Add(int number, std::string text, std::string file = {}, std::string iens = {},
           std::string field = {}, std::vector<std::string> parameters = {}) {
    errors_.push_back({number, std::move(file), std::move(iens), std::move(field),
                       std::move(parameters), std::move(text)});
  }
  bool Empty() const { return errors_.empty(); }
  // Client text echoed in a message must not break the section: a line break would add a
  // line the counts do not know of, a caret in a header would move its pieces.
  void AppendTo(std::vector<std::string>& lines) const {
    if (errors_.empty()) return;
    lines.push_back("[BEGIN_mqERRORS]");
    for (const DdError& e : errors_) {
      lines.push_back(std::to_string(e.number) + "^1^" + Clean(e.file, true) + "^" +
                      Clean(e.iens, true) + "^" + Clean(e.field, true) + "^" +
                      std::to_string(e.parameters.size()));
      for (const std::string& p : e.parameters) lines.push_back(Clean(p, false));
      lines.push_back(Clean(e.text, false));
    }
    lines.push_back("[END_mqERRORS]");
  }

 private:
  std::vector<DdError> errors_;
};

DdReply ErrorsOnly(const Errors& errors, std::vector<std::string> lines = {}) {
  DdReply reply;
  reply.lines = std::move(lines);
  errors.AppendTo(reply.lines);
  return reply;
}

const FileDef* NeedFile(Database& db, const std::string& file, Errors& errors) {
  const FileDef* def = db.Dict().File(file);
  if (def == nullptr) errors.Add(kNoFile, "File #" + file + " does not exist.", file);
  return def;
}

// Fields of a file named by "f1;f2;" ("*" for all); unknown ones become errors.
std::vector<const FieldDef*> NeedFields(const FileDef& file, const std::string& text,
                                        Errors& errors, bool allowLines) {
  std::vector<const FieldDef*> out;
  if (text == "*" || text == "*;") {
    for (const FieldDef& f : file.fields)
      if (allowLines || f.type != FieldType::WordProcessing) out.push_back(&f);
    return out;
  }
  for (const std::string& number : SplitFields(text)) {
    const FieldDef* f = file.Field(number);
    if (f == nullptr) {
      errors.Add(kNoField, "File #" + file.number + " does not have a field " + number + ".",
                 file.number, "", number);
    } else if (!allowLines && f->type == FieldType::WordProcessing) {
      errors.Add(kNoField, "Field " + number + " holds lines of text and cannot be listed.",
                 file.number, "", number);
    } else {
      out.push_back(f);
    }
  }
  return out;
}

std::optional<Screen> NeedScreen(const std::string& text, Errors& errors) {
  if (text.empty()) return std::nullopt;
  std::string reason;
  std::optional<Screen> screen = Screen::Parse(text, reason);
  if (!screen) errors.Add(kNoScreen, reason, "", "", "", {text});
  return screen;
}

// ---- walking a file -----------------------------------------------------------------------

struct Walk {
  std::string file;
  std::string index;  // "B" (the name field) or "#" (entry numbers)
  bool backwards = false;
  std::string from;
  int64_t fromIen = 0;
  bool hasFrom = false;
  std::string part;  // only keys that begin with it
  const Screen* screen = nullptr;
  int64_t max = std::numeric_limits<int64_t>::max();
};

struct Found {
  int64_t ien;
  std::string key;
};

// Up to walk.max entries; `more` tells whether another one follows.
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

std::string FieldList(const std::vector<const FieldDef*>& fields) {
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) text += (i ? ";" : "") + fields[i]->number;
  return text;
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

// ---- MQR LISTER ---------------------------------------------------------------------------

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
    if (!Digits(max) || ToNumber(max) == 0)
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
    if (walk.hasFrom && !Digits(walk.from))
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

// ---- MQR GETS ENTRY DATA ------------------------------------------------------------------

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
        std::vector<std::string> text;
        size_t start = 0;
        while (!stored.empty() && start <= stored.size()) {
          const size_t at = stored.find('\n', start);
          text.push_back(stored.substr(start, at == std::string::npos ? at : at - start));
          if (at == std::string::npos) break;
          start = at + 1;
        }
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
    for (const FieldDef* field : fields) {
      const std::vector<std::string> help = FieldHelp(*field, "?");
      reply.lines.push_back(file->number + "^" + field->number + "^?^" +
                            std::to_string(help.size()));
      for (const std::string& line : help) reply.lines.push_back(line);
    }
    reply.lines.push_back("[END_mqHELP]");
  }
  errors.AppendTo(reply.lines);
  return reply;
}

// ---- MQR VALIDATOR ------------------------------------------------------------------------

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

// ---- MQR FILER ----------------------------------------------------------------------------

struct FilerLine {
  int64_t number = 0;
  std::string file, field, iens, value;
  std::string placeholder;  // "1" for "+1,"
  int64_t ien = 0;          // an existing entry
  const FieldDef* def = nullptr;
};

DdReply Filer(Database& db, const DdRequest& request, const DdCaller&) {
  const std::string mode = Literal(request, 0);
  const Args args(request, 1);
  Errors errors;
  if (mode != "ADD" && mode != "EDIT")
    errors.Add(kBadParameter, "The filing mode must be ADD or EDIT.");

  std::vector<FilerLine> lines;
  std::map<int64_t, std::map<int64_t, std::string>> wpLines;  // value number, line number
  std::map<std::string, int64_t> requested;                   // placeholder -> entry number
  for (const auto& [key, value] : args.Pairs()) {
    const size_t comma = key.find(',');
    if (comma == std::string::npos) {
      if (!Digits(key)) {
        errors.Add(kBadParameter, "The filer does not know the subscript " + key + ".");
        continue;
      }
      FilerLine line;
      line.number = ToNumber(key);
      const size_t a = value.find('^');
      const size_t b = a == std::string::npos ? a : value.find('^', a + 1);
      const size_t c = b == std::string::npos ? b : value.find('^', b + 1);
      if (c == std::string::npos) {
        errors.Add(kBadParameter, "Value " + key + " is not file^field^IENS^value.");
        continue;
      }
      line.file = value.substr(0, a);
      line.field = value.substr(a + 1, b - a - 1);
      line.iens = value.substr(b + 1, c - b - 1);
      line.value = value.substr(c + 1);
      lines.push_back(std::move(line));
    } else if (key.compare(0, comma, "IENs") == 0) {
      const std::string placeholder = key.substr(comma + 1);
      if (!Digits(placeholder) || !Digits(value) || ToNumber(value) == 0)
        errors.Add(kBadParameter, "The entry number asked for " + key + " is not valid.");
      else
        requested[placeholder] = ToNumber(value);
    } else if (Digits(key.substr(0, comma)) && Digits(key.substr(comma + 1))) {
      wpLines[ToNumber(key.substr(0, comma))][ToNumber(key.substr(comma + 1))] = value;
    } else {
      errors.Add(kBadParameter, "The filer does not know the subscript " + key + ".");
    }
  }
  std::sort(lines.begin(), lines.end(),
            [](const FilerLine& x, const FilerLine& y) { return x.number < y.number; });

  // Check every line before anything is stored: the filing is all or nothing.
  const PointerLookup lookup = db.Lookup();
  std::map<std::string, std::string> placeholderFile;
  for (FilerLine& line : lines) {
    const FileDef* file = db.Dict().File(line.file);
    if (file == nullptr) {
      errors.Add(kNoFile, "File #" + line.file + " does not exist.", line.file, line.iens,
                 line.field);
      continue;
    }
    line.def = file->Field(line.field);
    if (line.def == nullptr) {
      errors.Add(kNoField, "File #" + line.file + " does not have a field " + line.field + ".",
                 line.file, line.iens, line.field);
      continue;
    }
    const std::string& iens = line.iens;
    if (StartsWith(iens, "+")) {
      std::string p = iens.substr(1);
      if (!p.empty() && p.back() == ',') p.pop_back();
      if (!Digits(p)) {
        errors.Add(kBadParameter, "The IENS " + iens + " is not valid.", line.file, iens,
                   line.field);
        continue;
      }
      const auto known = placeholderFile.emplace(p, line.file);
      if (!known.second && known.first->second != line.file) {
        errors.Add(kBadParameter, "The placeholder " + iens + " is used for two files.", line.file,
                   iens, line.field);
        continue;
      }
      line.placeholder = p;
    } else if (StartsWith(iens, "?")) {
      errors.Add(kBadParameter, "Finding entries while filing (" + iens + ") is not supported.",
                 line.file, iens, line.field);
      continue;
    } else {
      line.ien = TopLevelIen(iens);
      if (iens.empty() || iens.back() != ',' || line.ien == 0 || !db.Exists(line.file, line.ien)) {
        errors.Add(kNoEntry, "The entry " + iens + " does not exist in file #" + line.file + ".",
                   line.file, iens, line.field);
        continue;
      }
    }
    if (line.def->type == FieldType::WordProcessing) {
      const auto text = wpLines.find(line.number);
      if (line.value != "MQRROOT(" + std::to_string(line.number) + ")" || text == wpLines.end()) {
        errors.Add(kBadValue, "Field " + line.def->label + " takes lines of text.", line.file, iens,
                   line.field);
        continue;
      }
      std::string joined;
      bool first = true;
      bool control = false;
      for (const auto& [n, l] : text->second)
        for (char c : l) control |= static_cast<unsigned char>(c) < 32 || c == 127;
      if (control) {
        errors.Add(kBadValue, "A line of " + line.def->label + " holds a control character.",
                   line.file, iens, line.field);
        continue;
      }
      for (const auto& [n, l] : text->second) {
        joined += (first ? "" : "\n") + l;
        first = false;
      }
      line.value = joined;
      continue;
    }
    std::string reason;
    if (!IsValidInternal(*line.def, line.value, lookup, reason))
      errors.Add(kBadValue,
                 "The value '" + line.value + "' for field " + line.def->label + " is not valid. " +
                     reason,
                 line.file, iens, line.field, {"1^" + line.value});
  }
  for (const auto& [p, ien] : requested)
    if (placeholderFile.count(p) == 0)
      errors.Add(kBadParameter, "No value is filed for the new entry +" + p + ",.");
  if (!errors.Empty()) return ErrorsOnly(errors, {"[Data]"});

  DdReply reply;
  reply.lines.push_back("[Data]");
  std::map<std::string, int64_t> created;
  db.Begin();
  try {
    for (const auto& [p, file] : placeholderFile) {
      const auto wanted = requested.find(p);
      const int64_t ien = db.NewEntry(file, wanted == requested.end() ? 0 : wanted->second);
      if (ien == 0) {
        errors.Add(
            kBadParameter,
            "Entry " + std::to_string(wanted->second) + " of file #" + file + " already exists.",
            file, "+" + p + ",");
        break;
      }
      created[p] = ien;
    }
    if (errors.Empty()) {
      for (const FilerLine& line : lines)
        db.SetValue(line.file, line.placeholder.empty() ? line.ien : created[line.placeholder],
                    line.field, line.value);
    }
    if (!errors.Empty()) {
      db.Rollback();
      return ErrorsOnly(errors, {"[Data]"});
    }
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
  for (const auto& [p, ien] : created) reply.lines.push_back(p + "^" + std::to_string(ien));
  return reply;
}

// ---- MQR DELETE ENTRY ---------------------------------------------------------------------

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

// ---- MQR FINDER and MQR FIND1 -------------------------------------------------------------

struct Match {
  std::vector<Found> exact;
  std::vector<Found> partial;  // keys that begin with the value, exact ones included
  bool more = false;
};

// The entries whose name begins with (or is) the value. "`n" names entry n; with the flag A
// a number also matches the entry of that number.
Match FindMatches(Database& db, const FileDef& file, const std::string& rawValue,
                  const std::string& flags, const Screen* screen, int64_t max) {
  Match match;
  const std::string value = Upper(rawValue);
  auto passes = [&](int64_t ien) {
    return screen == nullptr || screen->Passes(db.ZeroNode(file.number, ien));
  };
  std::set<int64_t> seen;
  auto byNumber = [&](const std::string& text) {
    const int64_t ien = ToNumber(text);
    if (ien > 0 && db.Exists(file.number, ien) && passes(ien)) {
      const Found f{ien, db.Value(file.number, ien, file.nameField)};
      match.exact.push_back(f);
      match.partial.push_back(f);
      seen.insert(ien);
    }
  };
  if (!value.empty() && value[0] == '`') {
    byNumber(value.substr(1));
    return match;
  }
  if (flags.find('A') != std::string::npos && Digits(value)) byNumber(value);
  const bool exactOnly = flags.find('X') != std::string::npos;
  db.WalkByValue(file.number, file.nameField, value, 0, true, false,
                 [&](int64_t ien, const std::string& key) {
                   if (!StartsWith(key, value)) return false;
                   if (seen.count(ien) || !passes(ien)) return true;
                   if (key == value) match.exact.push_back({ien, key});
                   if (exactOnly && key != value) return false;
                   if (static_cast<int64_t>(match.partial.size()) >= max) {
                     match.more = true;
                     return false;
                   }
                   match.partial.push_back({ien, key});
                   return true;
                 });
  if (exactOnly) match.partial = match.exact;
  if (flags.find('O') != std::string::npos && !match.exact.empty()) match.partial = match.exact;
  return match;
}

bool CheckLookupIndex(const Args& args, const FileDef& file, Errors& errors) {
  const std::string xref = args.Get("XREF");
  if (xref.empty() || xref == "B") return true;
  errors.Add(kNoIndex, "File #" + file.number + " has no index " + xref + ".", file.number);
  return false;
}

DdReply Finder(Database& db, const DdRequest& request, const DdCaller&) {
  const Args args(request, 0);
  Errors errors;
  const FileDef* file = NeedFile(db, args.Get("FILE"), errors);
  if (file == nullptr) return ErrorsOnly(errors);
  const std::vector<const FieldDef*> fields = NeedFields(*file, args.Get("FIELDS"), errors, false);
  const std::string value = args.Get("VALUE");
  if (value.empty()) errors.Add(kBadParameter, "A lookup value is required.", file->number);
  CheckLookupIndex(args, *file, errors);
  if (!args.Get("IENS").empty())
    errors.Add(kBadParameter, "File #" + file->number + " has no sub-files.", file->number);
  if (!args.Get("ID").empty())
    errors.Add(kBadParameter, "Identifier expressions are not supported.", file->number);
  int64_t max = std::numeric_limits<int64_t>::max();
  const std::string maxText = args.Get("MAX");
  if (!maxText.empty() && maxText != "*") {
    if (!Digits(maxText) || ToNumber(maxText) == 0)
      errors.Add(kBadParameter, "MAX must be a positive number or \"*\".", file->number);
    else
      max = ToNumber(maxText);
  }
  const std::optional<Screen> screen = NeedScreen(args.Get("SCREEN"), errors);
  if (!errors.Empty()) return ErrorsOnly(errors);

  Match match = FindMatches(db, *file, value, args.Get("FLAGS"), screen ? &*screen : nullptr, max);
  if (static_cast<int64_t>(match.partial.size()) > max) {
    match.partial.resize(max);
    match.more = true;
  }
  DdReply reply;
  if (match.more) {
    reply.lines.push_back("[Misc]");
    reply.lines.push_back("1");
  }
  AppendUnpacked(db, *file, match.partial, fields, false, false,
                 args.Get("OPTIONS").find("WID") != std::string::npos, reply.lines);
  return reply;
}

DdReply FindOne(Database& db, const DdRequest& request, const DdCaller&) {
  const Args args(request, 0);
  Errors errors;
  const FileDef* file = NeedFile(db, args.Get("FILE"), errors);
  const std::string value = args.Get("VALUE");
  if (file != nullptr) {
    if (value.empty()) errors.Add(kBadParameter, "A lookup value is required.", file->number);
    CheckLookupIndex(args, *file, errors);
    if (!args.Get("IENS").empty())
      errors.Add(kBadParameter, "File #" + file->number + " has no sub-files.", file->number);
  }
  const std::optional<Screen> screen = NeedScreen(args.Get("SCREEN"), errors);
  if (!errors.Empty()) return ErrorsOnly(errors, {""});

  const Match match =
      FindMatches(db, *file, value, args.Get("FLAGS"), screen ? &*screen : nullptr, 2);
  // One exact match wins over entries whose names only begin with the value.
  const std::vector<Found>& candidates = !match.exact.empty() ? match.exact : match.partial;
  if (candidates.empty()) return DdReply{{"0"}, {}};
  if (candidates.size() == 1 && !(match.exact.empty() && match.more))
    return DdReply{{std::to_string(candidates[0].ien)}, {}};
  errors.Add(kAmbiguous,
             "More than one entry of file #" + file->number + " matches '" + value + "'.",
             file->number, "", "", {"1^" + value});
  return ErrorsOnly(errors, {""});
}

// ---- MQR GET DD HELP ----------------------------------------------------------------------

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
  if (field != nullptr) {
    const std::vector<std::string> help = FieldHelp(*field, flags);
    reply.lines.push_back(fileNumber + "^" + fieldNumber + "^" + flags + "^" +
                          std::to_string(help.size()));
    for (const std::string& line : help) reply.lines.push_back(line);
  }
  reply.lines.push_back("[END_mqHELP]");
  errors.AppendTo(reply.lines);
  return reply;
}

// ---- JVAPI NEW PEL ------------------------------------------------------------------------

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

// ---- KXWU NEWPERS -------------------------------------------------------------------------

DdReply NewPersons(Database& db, const DdRequest& request, const DdCaller&) {
  const std::string start = Literal(request, 0);
  const std::string direction = Literal(request, 1);
  if (direction != "1" && direction != "-1") return DdReply{{}, "The direction must be 1 or -1."};
  const bool backwards = direction == "-1";
  std::vector<std::string> lines;
  // Strictly after (or before) the start text: the page never repeats the line it starts at.
  db.WalkByValue("200", ".01", start, backwards ? 0 : std::numeric_limits<int64_t>::max(),
                 !start.empty(), backwards, [&](int64_t ien, const std::string& name) {
                   lines.push_back(std::to_string(ien) + "^" + name);
                   return static_cast<int>(lines.size()) < kPersonPage;
                 });
  if (backwards) std::reverse(lines.begin(), lines.end());
  return DdReply{std::move(lines), {}};
}

}  // namespace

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
