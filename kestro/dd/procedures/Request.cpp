#include "kestro/dd/procedures/Request.h"

#include "base/Strings.h"

namespace kestro::dd::procedures {

namespace {

// The field numbers of "f1;f2;", empty ones left out.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> out;
  for (std::string& item : base::Split(text, ';'))
    if (!item.empty()) out.push_back(std::move(item));
  return out;
}

}  // namespace

std::string Literal(const DdRequest& request, size_t index) {
  if (index >= request.params.size() || request.params[index].isList) return {};
  return request.params[index].value;
}

bool IsNumber(const std::string& text) {
  return text.size() <= 15 && base::IsDigits(text);
}

int64_t ToNumber(const std::string& text) {
  return IsNumber(text) ? std::stoll(text) : 0;
}

int64_t TopLevelIen(const std::string& iens) {
  std::string text = iens;
  if (!text.empty() && text.back() == ',') text.pop_back();
  return ToNumber(text);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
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

}  // namespace kestro::dd::procedures
