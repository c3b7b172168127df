#pragma once
// Asks the server whether one external value is acceptable for one field, and for its
// internal form.

#include "dbaccess/Access.h"

namespace dbaccess {

// The data lines of a validator or filer reply: every line after "[Data]" up to the error
// section; lines before "[Data]" are ignored.
void ParseResponse(const base::TStringList& lines, base::TStringList& response);

class TQDValidator : public TQDAccess {
 public:
  explicit TQDValidator(std::string name = "QDValidator1");

  std::string FileNumber;
  const std::string& IENS() const { return iens_; }
  void SetIENS(std::string_view value);  // adds the trailing comma
  std::string FieldNumber;
  std::string Value;
  base::TStringList Response;

  // Assigns the IENS as given, without the trailing comma rule.
  void SetUp(const std::string& file, const std::string& iens, const std::string& field,
             const std::string& value);
  void Clear();
  // True when Response[0], the internal form, is not "^".
  bool Validate();

  RpcCall BuildCall();
  // Reads a reply into Response; true when the value was accepted.
  bool ReadReply(const base::TStringList& lines);
  // Validate for the reply of a call that went out in a pipeline: the same outcome.
  bool ValidateReply(const base::TStringList& lines);

 protected:
  std::vector<Required> RequiredProperties() const override {
    return {{&FileNumber, " File Number"},
            {&FieldNumber, " Field Number"},
            {&iens_, " Record Number (IENS)"}};
  }

 private:
  std::string iens_;
};

}  // namespace dbaccess
