#include "dbaccess/ReplyObjects.h"

#include "dbaccess/Iens.h"

namespace dbaccess {

void TQDFieldObj::SetIENS(std::string_view value) {
  iens_ = NormalizeIENS(value);
}

void TQDPVAObj::SetIENS(std::string_view value) {
  iens_ = NormalizeIENS(value);
}

TQDFieldObj* TQDRecordObj::GetField(const std::string& fieldNumber) const {
  return PairedObject<TQDFieldObj>(Fields, fieldNumber);
}

TQDFieldObj& TQDRecordObj::FieldFor(const std::string& fieldNumber) {
  if (TQDFieldObj* existing = GetField(fieldNumber)) return *existing;
  return AddField(fieldNumber);
}

TQDFieldObj& TQDRecordObj::AddField(const std::string& fieldNumber) {
  auto created = std::make_unique<TQDFieldObj>();
  TQDFieldObj& field = *created;
  field.FieldNumber = fieldNumber;
  Fields.AddObject(fieldNumber, std::move(created));
  return field;
}

}  // namespace dbaccess
