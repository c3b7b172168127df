#pragma once
// The server's data dictionary: its files, their fields, each field's type and help, and the
// rules that turn a value as typed (external) into the value stored (internal) and back.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kestro/dd/AnswerFields.h"

namespace kestro::dd {

struct FieldDef {
  std::string file;
  std::string number;
  std::string label;
  FieldType type = FieldType::FreeText;
  int minLength = 0;
  int maxLength = 0;
  double low = 0;
  double high = 0;
  int decimals = 0;
  std::string codes;              // sets: "code:MEANING;..."
  std::string pointsTo;           // pointers
  std::string pointerScreen;      // pointers: entries of the pointed file must pass this screen
  bool required = false;          // an empty value is refused
  bool allowsUnanswered = false;  // the filer also takes "X": the workstation refused the answer
  int zeroPiece = 0;              // position in the entry's zero node (0: not on it)
  std::vector<std::string> help;

  // The codes of a set (or of a yes/no field) with their meanings, in order.
  std::vector<std::pair<std::string, std::string>> Codes() const;
};

struct FileDef {
  std::string number;
  std::string name;
  std::string nameField;  // the field of the "B" index
  std::vector<FieldDef> fields;

  const FieldDef* Field(const std::string& number) const;
};

class Dictionary {
 public:
  // The files this server knows: 2, 200, 604.26 and 604.
  static Dictionary Standard();

  void AddFile(FileDef file) { files_[file.number] = std::move(file); }
  const FileDef* File(const std::string& number) const;
  const FieldDef* Field(const std::string& file, const std::string& field) const;
  const std::map<std::string, FileDef>& Files() const { return files_; }
  // The pointer fields of every file that point to `file`.
  std::vector<const FieldDef*> PointersTo(const std::string& file) const;

 private:
  std::map<std::string, FileDef> files_;
};

struct Converted {
  std::string internal;
  std::string external;
};

// What the type rules need of the database: the entries of a pointed-to file.
struct PointerLookup {
  std::function<bool(const std::string& file, const std::string& ien)> exists;
  // Entry numbers whose name is exactly `name`.
  std::function<std::vector<std::string>(const std::string& file, const std::string& name)> byName;
  std::function<std::string(const std::string& file, const std::string& ien)> name;
  // True when the entry passes the screen.
  std::function<bool(const std::string& file, const std::string& ien, const std::string& screen)>
      passes;
};

// An external value checked against the field: its internal and external forms, or the
// reason it is refused. `today` is the date "T" stands for, as YYYYMMDD.
std::optional<Converted> ToInternal(const FieldDef& field, const std::string& value,
                                    const PointerLookup& lookup, int today, std::string& reason);

// True when `value` is a valid internal value of the field (what the filer stores).
bool IsValidInternal(const FieldDef& field, const std::string& value, const PointerLookup& lookup,
                     std::string& reason);

// The external form of a stored value.
std::string ToExternal(const FieldDef& field, const std::string& internal,
                       const PointerLookup& lookup);

// A date as YYYYMMDD, 0 when the text is no date: M/D/YYYY, M/D/YY, YYYY-MM-DD, YYYYMMDD,
// T (today), T+n and T-n days, TODAY.
int ParseDate(const std::string& text, int today);
std::string FormatDate(int yyyymmdd);  // "MAR 05, 2024"

// The help lines of a field: "?" its help text, "??" also what the field accepts.
std::vector<std::string> FieldHelp(const FieldDef& field, const std::string& flags);

}  // namespace kestro::dd
