#pragma once
// What the data-dictionary procedures read of a request: its literal and list parameters, the
// numbers in them, and the file, fields and screen they name, checked against the dictionary
// (what does not check out becomes an error of the reply).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kestro/dd/Procedures.h"
#include "kestro/dd/Screen.h"
#include "kestro/dd/procedures/ReplySections.h"

namespace kestro::dd::procedures {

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

// The literal parameter at index; empty when it is missing or a list.
std::string Literal(const DdRequest& request, size_t index);

// A whole number small enough for an entry number or a count (up to 15 digits).
bool IsNumber(const std::string& text);
// Its value; 0 for anything that is not such a number.
int64_t ToNumber(const std::string& text);
// "123," or "123": the entry number of a top-level file, 0 for anything else.
int64_t TopLevelIen(const std::string& iens);

bool StartsWith(const std::string& text, const std::string& prefix);

// The file of that number, or null with an error.
const FileDef* NeedFile(Database& db, const std::string& file, Errors& errors);
// Fields of a file named by "f1;f2;" ("*" for all); unknown ones become errors.
std::vector<const FieldDef*> NeedFields(const FileDef& file, const std::string& text,
                                        Errors& errors, bool allowLines);
// The screen a request sent, or none; one that cannot be read becomes an error.
std::optional<Screen> NeedScreen(const std::string& text, Errors& errors);

}  // namespace kestro::dd::procedures
