#pragma once
// What the data-dictionary procedures' replies are turned into: errors, help items, field
// values, entries and the filer's pending values.

#include <string>

#include "base/Object.h"
#include "base/StringList.h"

namespace dbaccess {

// The object paired with the first string of list equal to text, or null (also for an empty
// text). The components keep field numbers and entry numbers with their objects this way.
template <class T>
T* PairedObject(const base::TStringList& list, const std::string& text) {
  if (text.empty()) return nullptr;
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i] == text) return static_cast<T*>(list.Objects(i));
  }
  return nullptr;
}

// One error of an error section.
class TQDErrorObj : public base::TObject {
 public:
  base::TStringList Text;  // the message lines
  std::string ErrorNumber;
  std::string FileNumber;
  std::string FieldNumber;
  std::string IENS;
  base::TStringList Parameters;
};

// One help item of a help section.
class TQDHelpObj : public base::TObject {
 public:
  base::TStringList Text;
  std::string FileNumber;
  std::string FieldNumber;
};

// One field of one entry.
class TQDFieldObj : public base::TObject {
 public:
  const std::string& IENS() const { return iens_; }
  void SetIENS(std::string_view value);
  std::string FieldNumber;
  std::string ExternalValue;
  std::string InternalValue;
  base::TStringList TextLines;  // word-processing values

 private:
  std::string iens_;
};

// One entry of a lister or finder result.
class TQDRecordObj : public base::TObject {
 public:
  std::string IEN;
  base::TStringList IndexValues;
  base::TStringList InternalIndexValues;
  base::TStringList Fields;  // field numbers, each with its TQDFieldObj
  base::TStringList WriteIDs;

  // The field object paired with the first occurrence of fieldNumber, or null.
  TQDFieldObj* GetField(const std::string& fieldNumber) const;
  // The existing object for fieldNumber, or a new one added to Fields.
  TQDFieldObj& FieldFor(const std::string& fieldNumber);
  // A new object for fieldNumber added to Fields, without looking for an existing one.
  TQDFieldObj& AddField(const std::string& fieldNumber);
};

// One value waiting in the filer.
class TQDPVAObj : public base::TObject {
 public:
  std::string FieldNumber;
  std::string FileNumber;
  const std::string& IENS() const { return iens_; }
  void SetIENS(std::string_view value);
  std::string Value;

 private:
  std::string iens_;
};

}  // namespace dbaccess
