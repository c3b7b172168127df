#include "kestro/dd/Dictionary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Strings.h"

namespace kestro::dd {

namespace {

// Days since 1970-01-01 of a civil date, and back.
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return y * 10000 + m * 100 + d;
}

bool ValidDate(int y, int m, int d) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1800 || y > 2199 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

int Compose(int y, int m, int d) {
  return ValidDate(y, m, d) ? y * 10000 + m * 100 + d : 0;
}

// A decimal number in its shortest form ("007.50" gives "7.5"), or empty when the text is no
// number; `fraction` gets the number of digits after the point as typed.
std::string CanonicalNumber(const std::string& text, int& fraction) {
  if (text.empty() || text.size() > 15) return {};
  size_t i = 0;
  const bool negative = text[0] == '-';
  if (negative || text[0] == '+') i = 1;
  std::string whole, part;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      (point ? part : whole) += c;
    } else {
      return {};
    }
  }
  if (whole.empty() && part.empty()) return {};
  fraction = static_cast<int>(part.size());
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  if (whole.empty()) whole = "0";
  while (!part.empty() && part.back() == '0') part.pop_back();
  std::string out = whole + (part.empty() ? "" : "." + part);
  if (negative && out != "0") out = "-" + out;
  return out;
}

std::string NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

bool CheckNumber(const FieldDef& field, const std::string& text, std::string& canonical,
                 std::string& reason) {
  int fraction = 0;
  canonical = CanonicalNumber(text, fraction);
  if (canonical.empty()) {
    reason = "The value '" + text + "' is not a number.";
    return false;
  }
  const double value = std::strtod(canonical.c_str(), nullptr);
  if (value < field.low || value > field.high) {
    reason =
        "The number must be from " + NumberText(field.low) + " to " + NumberText(field.high) + ".";
    return false;
  }
  const size_t point = canonical.find('.');
  const int digits =
      point == std::string::npos ? 0 : static_cast<int>(canonical.size() - point - 1);
  if (digits > field.decimals) {
    reason = field.decimals == 0 ? "The number must be a whole number."
                                 : "The number may have at most " + std::to_string(field.decimals) +
                                       " decimal digits.";
    return false;
  }
  return true;
}

bool CheckText(const FieldDef& field, const std::string& text, std::string& reason) {
  for (unsigned char c : text) {
    if (c < 32 || c == 127 || c == '^') {
      reason = "The text may not contain \"^\" or control characters.";
      return false;
    }
  }
  const int length = static_cast<int>(text.size());
  if (length < field.minLength || length > field.maxLength) {
    reason = "The answer must be " + std::to_string(field.minLength) + "-" +
             std::to_string(field.maxLength) + " characters in length.";
    return false;
  }
  return true;
}

// An entry number in its one stored form ("007" is entry 7, stored as "7"), or empty.
std::string CanonicalIen(const std::string& text) {
  if (!base::IsDigits(text) || text.size() > 12) return {};
  const long long n = std::strtoll(text.c_str(), nullptr, 10);
  return n > 0 ? std::to_string(n) : std::string();
}

bool CheckPointer(const FieldDef& field, const std::string& ien, const PointerLookup& lookup,
                  std::string& reason) {
  if (ien.empty() || CanonicalIen(ien) != ien || !lookup.exists(field.pointsTo, ien)) {
    reason = "There is no entry " + ien + " in file " + field.pointsTo + ".";
    return false;
  }
  if (!field.pointerScreen.empty() && !lookup.passes(field.pointsTo, ien, field.pointerScreen)) {
    reason = "Entry " + ien + " of file " + field.pointsTo + " may not be chosen here.";
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> FieldDef::Codes() const {
  if (type == FieldType::YesNo) return {{"1", "YES"}, {"0", "NO"}};
  std::vector<std::pair<std::string, std::string>> out;
  if (codes.empty()) return out;
  for (const std::string& item : base::Split(codes, ';')) {
    const size_t colon = item.find(':');
    if (colon == std::string::npos) continue;
    out.emplace_back(item.substr(0, colon), item.substr(colon + 1));
  }
  return out;
}

const FieldDef* FileDef::Field(const std::string& number) const {
  for (const FieldDef& f : fields)
    if (f.number == number) return &f;
  return nullptr;
}

const FileDef* Dictionary::File(const std::string& number) const {
  const auto found = files_.find(number);
  return found == files_.end() ? nullptr : &found->second;
}

const FieldDef* Dictionary::Field(const std::string& file, const std::string& field) const {
  const FileDef* f = File(file);
  return f == nullptr ? nullptr : f->Field(field);
}

std::vector<const FieldDef*> Dictionary::PointersTo(const std::string& file) const {
  std::vector<const FieldDef*> out;
  for (const auto& [number, def] : files_)
    for (const FieldDef& f : def.fields)
      if (f.type == FieldType::Pointer && f.pointsTo == file) out.push_back(&f);
  return out;
}

Dictionary Dictionary::Standard() {
  Dictionary dict;
  auto field = [](FileDef& file, std::string number, std::string label, FieldType type,
                  std::string help) -> FieldDef& {
    FieldDef f;
    f.file = file.number;
    f.number = std::move(number);
    f.label = std::move(label);
    f.type = type;
    f.help = {std::move(help)};
    file.fields.push_back(std::move(f));
    return file.fields.back();
  };

  FileDef patients{"2", "PATIENT", ".01", {}};
  FieldDef& pname = field(patients, ".01", "NAME", FieldType::FreeText,
                          "The patient's name, as LAST,FIRST MIDDLE.");
  pname.minLength = 3;
  pname.maxLength = 30;
  pname.required = true;
  pname.zeroPiece = 1;
  field(patients, ".02", "SEX", FieldType::Set, "The patient's sex.").codes = "M:MALE;F:FEMALE";
  patients.fields.back().zeroPiece = 2;
  field(patients, ".03", "DATE OF BIRTH", FieldType::Date, "The patient's date of birth.")
      .zeroPiece = 3;
  dict.AddFile(std::move(patients));

  FileDef persons{"200", "NEW PERSON", ".01", {}};
  FieldDef& name = field(persons, ".01", "NAME", FieldType::FreeText,
                         "The person's name, as LAST,FIRST MIDDLE.");
  name.minLength = 3;
  name.maxLength = 35;
  name.required = true;
  name.zeroPiece = 1;
  FieldDef& initials =
      field(persons, "1", "INITIALS", FieldType::FreeText, "The person's initials.");
  initials.minLength = 2;
  initials.maxLength = 5;
  initials.zeroPiece = 2;
  dict.AddFile(std::move(persons));

  FileDef programs{"604.26", "TREATMENT PROGRAM", "1", {}};
  FieldDef& pnum = field(programs, ".01", "NUMBER", FieldType::Number, "The program's number.");
  pnum.low = 1;
  pnum.high = 999;
  pnum.required = true;
  pnum.zeroPiece = 1;
  FieldDef& title = field(programs, "1", "NAME", FieldType::FreeText, "The program's name.");
  title.minLength = 3;
  title.maxLength = 40;
  title.required = true;
  title.zeroPiece = 2;
  field(programs, "2", "ACTIVE", FieldType::YesNo,
        "Whether interviews may be given for this program.")
      .zeroPiece = 3;
  dict.AddFile(std::move(programs));

  FileDef interviews{"604", "PEL INTERVIEW", ".01", {}};
  FieldDef& number =
      field(interviews, ".01", "NUMBER", FieldType::FreeText, "The interview's number.");
  number.minLength = 1;
  number.maxLength = 15;
  number.zeroPiece = 1;
  int piece = 2;
  for (const AnswerField& a : AnswerFields()) {
    FieldDef& f = field(interviews, a.field, a.label, a.type, a.question);
    f.minLength = a.minLength;
    f.maxLength = a.maxLength;
    f.low = a.low;
    f.high = a.high;
    f.decimals = a.decimals;
    f.codes = a.codes;
    f.pointsTo = a.pointsTo;
    f.required = a.essential;
    // The workstation files "X" for an answer its validator refused, and nothing for the times.
    f.allowsUnanswered = !a.essential && a.field != ".16" && a.field != ".17";
    if (a.fromInput) f.zeroPiece = piece++;
  }
  // Interviews are given only for active programs.
  for (FieldDef& f : interviews.fields)
    if (f.number == "2") f.pointerScreen = "I $P(^(0),U,3)'=0";
  field(interviews, "3", "NOTES", FieldType::WordProcessing, "Notes of staff on the interview.");
  dict.AddFile(std::move(interviews));
  return dict;
}

int ParseDate(const std::string& raw, int today) {
  const std::string text = base::UpperCase(raw);
  if (text == "T" || text == "TODAY" || text == "NOW") return today;
  if (text.size() > 2 && text[0] == 'T' && (text[1] == '+' || text[1] == '-')) {
    const std::string digits = text.substr(2);
    if (!base::IsDigits(digits) || digits.size() > 5) return 0;
    const long days = std::strtol(digits.c_str(), nullptr, 10) * (text[1] == '-' ? -1 : 1);
    const int y = today / 10000, m = today / 100 % 100, d = today % 100;
    if (!ValidDate(y, m, d)) return 0;
    const int out = CivilFromDays(DaysFromCivil(y, m, d) + days);
    return ValidDate(out / 10000, out / 100 % 100, out % 100) ? out : 0;
  }
  if (text.size() == 8 && base::IsDigits(text)) {
    const int v = std::atoi(text.c_str());
    return Compose(v / 10000, v / 100 % 100, v % 100);
  }
  for (char delimiter : {'/', '-'}) {
    const std::vector<std::string> parts = base::Split(text, delimiter);
    if (parts.size() != 3) continue;
    for (const std::string& p : parts)
      if (!base::IsDigits(p) || p.size() > 4) return 0;
    const int a = std::atoi(parts[0].c_str());
    const int b = std::atoi(parts[1].c_str());
    const int c = std::atoi(parts[2].c_str());
    if (parts[0].size() == 4) return Compose(a, b, c);  // 2024-03-05
    if (parts[2].size() == 4) return Compose(c, a, b);  // 3/5/2024
    if (parts[2].size() == 2) return Compose(c < 50 ? 2000 + c : 1900 + c, a, b);
    return 0;
  }
  return 0;
}

std::string FormatDate(int v) {
  static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int m = v / 100 % 100;
  if (m < 1 || m > 12) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s %02d, %d", kMonths[m - 1], v % 100, v / 10000);
  return buffer;
}

std::optional<Converted> ToInternal(const FieldDef& field, const std::string& value,
                                    const PointerLookup& lookup, int today, std::string& reason) {
  if (value.empty()) {
    if (field.required) {
      reason = "A value is required for " + field.label + ".";
      return std::nullopt;
    }
    return Converted{};  // deletes the value
  }
  switch (field.type) {
    case FieldType::FreeText:
      if (!CheckText(field, value, reason)) return std::nullopt;
      return Converted{value, value};
    case FieldType::Number: {
      std::string canonical;
      if (!CheckNumber(field, value, canonical, reason)) return std::nullopt;
      return Converted{canonical, canonical};
    }
    case FieldType::Date: {
      const int date = ParseDate(value, today);
      if (date == 0) {
        reason = "The value '" + value + "' is not a valid date.";
        return std::nullopt;
      }
      return Converted{std::to_string(date), FormatDate(date)};
    }
    case FieldType::Set:
    case FieldType::YesNo: {
      const std::string upper = base::UpperCase(value);
      for (const auto& [code, meaning] : field.Codes()) {
        const bool yesNoLetter =
            field.type == FieldType::YesNo && upper.size() == 1 && upper[0] == meaning[0];
        if ((field.type == FieldType::Set && base::UpperCase(code) == upper) || upper == meaning ||
            yesNoLetter)
          return Converted{code, meaning};
      }
      reason = field.type == FieldType::YesNo
                   ? "The answer must be YES or NO."
                   : "The value '" + value + "' is not one of the choices of " + field.label + ".";
      return std::nullopt;
    }
    case FieldType::Pointer: {
      std::string ien;
      if (value[0] == '`') {
        ien = CanonicalIen(value.substr(1));
        if (ien.empty()) {
          reason = "'" + value + "' names no entry number.";
          return std::nullopt;
        }
      } else {
        const std::vector<std::string> found =
            lookup.byName(field.pointsTo, base::UpperCase(value));
        if (found.size() != 1) {
          reason = found.empty()
                       ? "No entry of file " + field.pointsTo + " is named '" + value + "'."
                       : "More than one entry of file " + field.pointsTo + " is named '" + value +
                             "'; give its entry number.";
          return std::nullopt;
        }
        ien = found[0];
      }
      if (!CheckPointer(field, ien, lookup, reason)) return std::nullopt;
      return Converted{ien, lookup.name(field.pointsTo, ien)};
    }
    case FieldType::WordProcessing:
      reason = field.label + " holds lines of text and is filed as such.";
      return std::nullopt;
  }
  return std::nullopt;
}

bool IsValidInternal(const FieldDef& field, const std::string& value, const PointerLookup& lookup,
                     std::string& reason) {
  if (value.empty()) {
    if (!field.required) return true;
    reason = "A value is required for " + field.label + ".";
    return false;
  }
  if (field.allowsUnanswered && value == "X") return true;
  switch (field.type) {
    case FieldType::FreeText:
      return CheckText(field, value, reason);
    case FieldType::Number: {
      std::string canonical;
      if (!CheckNumber(field, value, canonical, reason)) return false;
      if (canonical != value) {
        reason = "The number '" + value + "' is not in its stored form '" + canonical + "'.";
        return false;
      }
      return true;
    }
    case FieldType::Date: {
      if (value.size() == 8 && base::IsDigits(value) && ParseDate(value, 0) != 0) return true;
      reason = "The value '" + value + "' is not a stored date (YYYYMMDD).";
      return false;
    }
    case FieldType::Set:
    case FieldType::YesNo:
      for (const auto& [code, meaning] : field.Codes())
        if (code == value) return true;
      reason = "The code '" + value + "' is not one of the codes of " + field.label + ".";
      return false;
    case FieldType::Pointer:
      return CheckPointer(field, value, lookup, reason);
    case FieldType::WordProcessing:
      return true;
  }
  return false;
}

std::string ToExternal(const FieldDef& field, const std::string& internal,
                       const PointerLookup& lookup) {
  if (internal.empty()) return {};
  switch (field.type) {
    case FieldType::Date: {
      const int date = ParseDate(internal, 0);
      return date == 0 ? internal : FormatDate(date);
    }
    case FieldType::Set:
    case FieldType::YesNo:
      for (const auto& [code, meaning] : field.Codes())
        if (code == internal) return meaning;
      return internal;
    case FieldType::Pointer:
      return lookup.exists(field.pointsTo, internal) ? lookup.name(field.pointsTo, internal)
                                                     : internal;
    default:
      return internal;
  }
}

std::vector<std::string> FieldHelp(const FieldDef& field, const std::string& flags) {
  std::vector<std::string> lines = field.help;
  switch (field.type) {
    case FieldType::FreeText:
      lines.push_back("Answer must be " + std::to_string(field.minLength) + "-" +
                      std::to_string(field.maxLength) + " characters in length.");
      break;
    case FieldType::Number:
      lines.push_back(
          "Type a number from " + NumberText(field.low) + " to " + NumberText(field.high) +
          (field.decimals > 0 ? ", " + std::to_string(field.decimals) + " decimal digit(s)."
                              : ", a whole number."));
      break;
    case FieldType::Date:
      lines.push_back("Type a date: 3/5/2024, 2024-03-05, T (today) or T-1.");
      break;
    case FieldType::Set:
      lines.push_back("Choose one of the codes:");
      break;
    case FieldType::YesNo:
      lines.push_back("Answer YES or NO.");
      break;
    case FieldType::Pointer:
      lines.push_back("Give an entry of file " + field.pointsTo +
                      ": a backquote and its entry number, or its name.");
      break;
    case FieldType::WordProcessing:
      lines.push_back("Lines of text.");
      break;
  }
  if (field.type == FieldType::Set || (field.type == FieldType::YesNo && flags == "??")) {
    for (const auto& [code, meaning] : field.Codes()) lines.push_back("  " + code + "  " + meaning);
  }
  return lines;
}

}  // namespace kestro::dd
