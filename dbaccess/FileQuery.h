#pragma once
// What the lister, the finder and the entry reader ask of a server file alike: the file, the
// entry path (IENS) and the fields wanted. Their calls begin with the file and the fields.

#include <string>
#include <string_view>

#include "dbaccess/Access.h"

namespace dbaccess {

// Every non-empty field number followed by ";".
std::string FieldsText(const base::TStringList& fieldNumbers);

class TQDFileQuery : public TQDAccess {
 public:
  std::string FileNumber;
  const std::string& IENS() const { return iens_; }
  // Stored with its trailing comma.
  void SetIENS(std::string_view value);
  base::TStringList FieldNumbers{".01"};

 protected:
  using TQDAccess::TQDAccess;
  // A call of procedure whose list parameter holds the file and the fields, in that order.
  RpcCall FileCall(const char* procedure) const;

  std::string iens_;
};

}  // namespace dbaccess
