#pragma once
// Lists the entries of a server file in the order of an index, in batches with a continuation.

#include "dbaccess/Access.h"
#include "dbaccess/FileQuery.h"
#include "dbaccess/RecordTarget.h"
#include "dbaccess/Set.h"
#include "dbaccess/UnpackedList.h"

namespace dbaccess {

enum TListerFlag { lfBackwards, lfInternal };
enum TListerOption { loPackedResults, loReturnWriteIDs, loReturnIXValues, loQuickList };

class TQDLister : public TQDFileQuery {
 public:
  explicit TQDLister(std::string name = "QDLister1");

  std::string Number = "*";
  std::string QDIndex;
  std::string Screen;
  std::string Identifier;
  base::TStringList DisplayFields{".01"};
  base::TStringList PartList;
  TSet<TListerFlag> ListerFlags;
  TSet<TListerOption> ListerOptions;

  bool MoreRecords() const { return moreRecords_; }
  const base::TStringList& RecordList() const { return records_; }

  // Starts a new listing; target (when given) is emptied and gets each entry's display text.
  void GetList(RecordTarget* target = nullptr);
  // Continues from the last reply's continuation, appending.
  void GetMore(RecordTarget* target = nullptr);
  TQDRecordObj* GetRecord(const std::string& ien) const { return FindRecord(records_, ien); }
  std::string DisplayText(const TQDRecordObj& record) const;
  void CopySettings(const TQDLister& source);

  // The call the next GetList or GetMore makes (checks the required properties).
  RpcCall BuildCall();
  // Reads a reply into RecordList and the continuation.
  void ParseResults(const base::TStringList& lines, RecordTarget* target);

  const base::TStringList& NextFromValues() const { return nextFromValues_; }
  const std::string& NextFromIEN() const { return nextFromIen_; }

 protected:
  std::vector<Required> RequiredProperties() const override {
    return {{&FileNumber, " File Number"}};
  }

 private:
  void Execute(RecordTarget* target);
  void ReadContinuation(const base::TStringList& lines);
  void ParsePacked(const base::TStringList& lines, RecordTarget* target);
  void ParseUnpacked(const base::TStringList& lines, RecordTarget* target);
  void AddRecord(std::unique_ptr<TQDRecordObj> record, RecordTarget* target);
  void StoreValue(TQDRecordObj& record, const std::string& fieldNumber, const std::string& value);

  bool moreRecords_ = false;
  base::TStringList records_;
  std::string nextFromIen_;
  std::string fromIen_;
  base::TStringList nextFromValues_;
  base::TStringList fromValues_;
};

}  // namespace dbaccess
