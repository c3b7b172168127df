#pragma once
// Finds entries by value: all matches, exactly one, and the help text of a field.

#include "dbaccess/Access.h"
#include "dbaccess/FileQuery.h"
#include "dbaccess/RecordTarget.h"
#include "dbaccess/Set.h"
#include "dbaccess/UnpackedList.h"

namespace dbaccess {

enum TFinderFlag { fnfAllowNumeric, fnfMultipleIndex, fnfOnlyExact, fnfQuickLookup, fnfXactMatch };
enum TFinderOption { foReturnWriteIDs };
enum TFindOneOption { foRecall };

// The flag letters of the finder and the find-one, in their order.
std::string FinderFlagsText(TSet<TFinderFlag> flags);

class TQDFinder : public TQDFileQuery {
 public:
  explicit TQDFinder(std::string name = "QDFinder1");

  std::string Number = "*";
  std::string QDIndex;
  std::string Screen;
  std::string Identifier;
  std::string Value;
  base::TStringList DisplayFields{".01"};
  base::TStringList FieldNumbers{".01"};
  TSet<TFinderFlag> FinderFlags;
  TSet<TFinderOption> FinderOptions;

  bool MoreRecords() const { return moreRecords_; }
  const base::TStringList& RecordList() const { return records_; }

  void Find(RecordTarget* target = nullptr);
  TQDRecordObj* GetRecord(const std::string& ien) const { return FindRecord(records_, ien); }
  std::string DisplayText(const TQDRecordObj& record) const;

  RpcCall BuildCall();
  void ParseResults(const base::TStringList& lines, RecordTarget* target);

 protected:
  std::vector<Required> RequiredProperties() const override {
    return {{&FileNumber, " File Number"}, {&Value, " Value"}};
  }

 private:
  std::string iens_;
  bool moreRecords_ = false;
  base::TStringList records_;
};

class TQDFindOne : public TQDAccess {
 public:
  explicit TQDFindOne(std::string name = "QDFindOne1");

  std::string FileNumber;
  const std::string& IENS() const { return iens_; }
  void SetIENS(std::string_view value);
  std::string Value;
  std::string QDIndex;
  std::string Screen;
  TSet<TFinderFlag> FinderFlags;
  TSet<TFindOneOption> FindOneOptions;

  // Line 0 of the reply, unchanged; empty when anything raises.
  std::string Find();
  RpcCall BuildCall();

 protected:
  std::vector<Required> RequiredProperties() const override {
    return {{&FileNumber, " File Number"}, {&Value, " Value"}};
  }

 private:
  std::string iens_;
};

// Where the help component shows a first line instead of its window.
class CaptionPanel {
 public:
  virtual ~CaptionPanel() = default;
  virtual void SetCaption(const std::string& caption) = 0;
};

class TQDHelp : public TQDAccess {
 public:
  explicit TQDHelp(std::string name = "QDHelp1");

  std::string FileNumber;
  std::string FieldNumber;
  std::string HelpFlags;  // "?" when left empty
  CaptionPanel* DisplayPanel = nullptr;

  // The help object of the last header of the reply, or null.
  std::unique_ptr<TQDHelpObj> GetHelp();
  void ShowHelp();
  void DisplayCurrent();
  void ShowFirstLine(const TQDHelpObj& help);
  const TQDHelpObj* Current() const { return current_.get(); }

  RpcCall BuildCall();
  static std::unique_ptr<TQDHelpObj> ReadReply(const base::TStringList& lines);

 protected:
  std::vector<Required> RequiredProperties() const override {
    return {{&FileNumber, " File Number"}, {&FieldNumber, " Field Number"}};
  }

 private:
  std::unique_ptr<TQDHelpObj> current_;
};

}  // namespace dbaccess
