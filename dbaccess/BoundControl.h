#pragma once
// What the entry reader and the filer need of a data-aware control bound to one server field.
// No window of the programs uses such controls; the interface keeps the components complete
// and is exercised with a test control.

#include <memory>
#include <string>

#include "base/StringList.h"
#include "dbaccess/ReplyObjects.h"

namespace dbaccess {

class TQDBoundControl {
 public:
  virtual ~TQDBoundControl() = default;

  virtual std::string FieldNumber() const = 0;
  virtual std::string FileNumber() const = 0;
  virtual void SetFileNumber(const std::string& file) = 0;
  virtual std::string IENS() const = 0;
  virtual void SetIENS(const std::string& iens) = 0;

  // Shows the field's value and keeps it as the starting value.
  virtual void ShowField(const TQDFieldObj& field) = 0;
  virtual void SetHelp(std::unique_ptr<TQDHelpObj> help) = 0;

  // For filing: the value to store, or the lines of a multi-line control.
  virtual std::string InternalValue() const = 0;
  virtual bool MultiLine() const = 0;
  virtual base::TStringList TextLines() const = 0;

  // For the problem list.
  virtual std::string DisplayName() const = 0;
  virtual bool RequiredConditionHolds() const = 0;
  virtual void CommitEdit() = 0;
  virtual bool CanFocus() const = 0;
  virtual void SetFocus() = 0;
};

}  // namespace dbaccess
