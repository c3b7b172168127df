// MQR FILER: values filed into new and existing entries, all of them or none.
#include "kestro/dd/procedures/Handlers.h"

#include <algorithm>
#include <map>

#include "kestro/dd/procedures/Request.h"

namespace kestro::dd::procedures {

namespace {

struct FilerLine {
  int64_t number = 0;
  std::string file, field, iens, value;
  std::string placeholder;  // "1" for "+1,"
  int64_t ien = 0;          // an existing entry
  const FieldDef* def = nullptr;
};

}  // namespace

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
      if (!IsNumber(key)) {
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
      if (!IsNumber(placeholder) || !IsNumber(value) || ToNumber(value) == 0)
        errors.Add(kBadParameter, "The entry number asked for " + key + " is not valid.");
      else
        requested[placeholder] = ToNumber(value);
    } else if (IsNumber(key.substr(0, comma)) && IsNumber(key.substr(comma + 1))) {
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
      if (!IsNumber(p)) {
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

}  // namespace kestro::dd::procedures
