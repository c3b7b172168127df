#include "dbaccess/FileQuery.h"

#include "dbaccess/Iens.h"

namespace dbaccess {

std::string FieldsText(const base::TStringList& fieldNumbers) {
  std::string text;
  for (int i = 0; i < fieldNumbers.Count(); ++i) {
    if (!fieldNumbers[i].empty()) text += fieldNumbers[i] + ";";
  }
  return text;
}

void TQDFileQuery::SetIENS(std::string_view value) {
  iens_ = NormalizeIENS(value);
}

RpcCall TQDFileQuery::FileCall(const char* procedure) const {
  RpcCall call;
  call.procedure = procedure;
  RpcParam& p = call.List(0);
  p.Add(Quoted("FILE"), FileNumber);
  p.Add(Quoted("FIELDS"), FieldsText(FieldNumbers));
  return call;
}

}  // namespace dbaccess
