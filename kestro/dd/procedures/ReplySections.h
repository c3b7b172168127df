#pragma once
// The sections a data-dictionary reply may carry beside its data: the errors a procedure found
// in the caller's data, each with its number, where it was found, its parameters and its
// message; and the help of fields.

#include <string>
#include <vector>

#include "kestro/dd/Procedures.h"

namespace kestro::dd::procedures {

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
  // The section, when there is any error, after the lines.
  void AppendTo(std::vector<std::string>& lines) const;

 private:
  std::vector<DdError> errors_;
};

// A reply of the lines and the errors after them.
DdReply ErrorsOnly(const Errors& errors, std::vector<std::string> lines = {});

// One help item of a help section: its header (file, field, flags, line count) and its lines.
void AppendHelpItem(const std::string& file, const FieldDef& field, const std::string& flags,
                    std::vector<std::string>& lines);

}  // namespace kestro::dd::procedures
