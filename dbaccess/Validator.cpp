#include "dbaccess/Validator.h"

#include "dbaccess/Iens.h"

namespace dbaccess {

void ParseResponse(const base::TStringList& lines, base::TStringList& response) {
  response.Clear();
  bool collecting = false;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    if (line == kBeginErrors) break;
    if (line == kData) {
      collecting = true;
    } else if (collecting) {
      response.Add(line);
    }
  }
}

TQDValidator::TQDValidator(std::string name) : TQDAccess(std::move(name)) {}

void TQDValidator::SetIENS(std::string_view value) {
  iens_ = NormalizeIENS(value);
}

void TQDValidator::SetUp(const std::string& file, const std::string& iens, const std::string& field,
                         const std::string& value) {
  Clear();
  FileNumber = file;
  iens_ = iens;
  FieldNumber = field;
  Value = value;
}

void TQDValidator::Clear() {
  FileNumber.clear();
  iens_.clear();
  FieldNumber.clear();
  Value.clear();
  Response.Clear();
}

RpcCall TQDValidator::BuildCall() {
  CheckRequired();
  RpcCall call;
  call.procedure = "MQR VALIDATOR";
  RpcParam& p = call.List(0);
  p.Add(Quoted("FILE"), FileNumber);
  p.Add(Quoted("IENS"), iens_);
  p.Add(Quoted("FIELD"), FieldNumber);
  p.Add(Quoted("VALUE"), Value);
  return call;
}

bool TQDValidator::ReadReply(const base::TStringList& lines) {
  ParseResponse(lines, Response);
  ParseMessages(lines);
  // A reply without a data line refuses the value rather than reading past the list.
  return !Response.Empty() && Response[0] != "^";
}

bool TQDValidator::ValidateReply(const base::TStringList& lines) {
  EmptyErrorList();
  return ReadReply(lines);
}

bool TQDValidator::Validate() {
  return ReadReply(MakeCall([this] { return BuildCall(); }));
}

}  // namespace dbaccess
