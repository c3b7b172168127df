#pragma once
// A bound control for the component tests: remembers what it was shown and answers the
// filer's questions from plain fields.

#include "dbaccess/BoundControl.h"

namespace dbaccess::testing {

class TestControl : public TQDBoundControl {
 public:
  explicit TestControl(std::string fieldNumber) : field(std::move(fieldNumber)) {}

  std::string FieldNumber() const override { return field; }
  std::string FileNumber() const override { return file; }
  void SetFileNumber(const std::string& value) override { file = value; }
  std::string IENS() const override { return iens; }
  void SetIENS(const std::string& value) override { iens = value; }
  void ShowField(const TQDFieldObj& shown) override {
    ++shows;
    shownExternal = shown.ExternalValue;
    shownInternal = shown.InternalValue;
  }
  void SetHelp(std::unique_ptr<TQDHelpObj> value) override { help = std::move(value); }
  std::string InternalValue() const override { return value; }
  bool MultiLine() const override { return multiLine; }
  base::TStringList TextLines() const override { return lines; }
  std::string DisplayName() const override { return name; }
  bool RequiredConditionHolds() const override { return !required || !value.empty(); }
  void CommitEdit() override { ++commits; }
  bool CanFocus() const override { return true; }
  void SetFocus() override {}

  std::string field, file, iens, value, name;
  bool multiLine = false, required = false;
  base::TStringList lines;
  int shows = 0, commits = 0;
  std::string shownExternal, shownInternal;
  std::unique_ptr<TQDHelpObj> help;
};

}  // namespace dbaccess::testing
