// MQR FINDER and MQR FIND1: the entries whose names begin with a value, and the one entry a value
// names.
#include "kestro/dd/procedures/Handlers.h"

#include <set>

#include "base/Strings.h"
#include "kestro/dd/procedures/Request.h"
#include "kestro/dd/procedures/Walk.h"

namespace kestro::dd::procedures {

namespace {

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
  const std::string value = base::UpperCase(rawValue);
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
  if (flags.find('A') != std::string::npos && IsNumber(value)) byNumber(value);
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

}  // namespace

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
    if (!IsNumber(maxText) || ToNumber(maxText) == 0)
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

}  // namespace kestro::dd::procedures
