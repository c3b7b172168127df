#include "dbaccess/Lister.h"

#include "dbaccess/Iens.h"
#include "dbaccess/UnpackedList.h"

namespace dbaccess {

TQDLister::TQDLister(std::string name) : TQDFileQuery(std::move(name)) {}

void TQDLister::GetList(RecordTarget* target) {
  records_.Clear();
  fromValues_.Clear();
  fromIen_.clear();
  if (target != nullptr) target->clear();
  Execute(target);
}

void TQDLister::GetMore(RecordTarget* target) {
  fromValues_ = nextFromValues_;
  fromIen_ = nextFromIen_;
  Execute(target);
}

void TQDLister::Execute(RecordTarget* target) {
  moreRecords_ = false;
  const base::TStringList& results = MakeCall([this] { return BuildCall(); });
  ParseResults(results, target);
  ParseMessages(results);
}

RpcCall TQDLister::BuildCall() {
  CheckRequired();
  std::string flags;
  if (ListerFlags.Has(lfInternal)) flags += "I";
  if (ListerFlags.Has(lfBackwards)) flags += "B";
  if (ListerOptions.Has(loPackedResults)) flags += "P";
  if (ListerOptions.Has(loQuickList)) flags += "Q";
  std::string options;
  if (!Identifier.empty() || ListerOptions.Has(loReturnWriteIDs)) options += "WID";
  if (ListerOptions.Has(loReturnIXValues)) options += "IX";

  RpcCall call = FileCall("MQR LISTER");
  RpcParam& p = call.List(0);
  if (!flags.empty()) p.Add(Quoted("FLAGS"), flags);
  if (!Identifier.empty()) p.Add(Quoted("ID"), Identifier);
  if (!iens_.empty()) p.Add(Quoted("IENS"), iens_);
  if (!Number.empty()) p.Add(Quoted("MAX"), Number);
  if (!PartList.Empty()) p.Add(Quoted("PART"), PartList[0]);
  if (!Screen.empty()) p.Add(Quoted("SCREEN"), Screen);
  if (!QDIndex.empty()) p.Add(Quoted("XREF"), QDIndex);
  if (!fromValues_.Empty()) p.Add(Quoted("FROM"), fromValues_[0]);
  if (!fromIen_.empty()) p.Add(Quoted("FROM") + "," + Quoted("IEN"), fromIen_);
  p.Add(Quoted("OPTIONS"), options);
  return call;
}

void TQDLister::ReadContinuation(const base::TStringList& lines) {
  moreRecords_ = true;
  if (lines.Count() > 1) {
    const LinePieces pieces(lines[1]);
    nextFromValues_.Add(pieces[2]);
    nextFromIen_ = pieces[3];
  }
}

void TQDLister::ParseResults(const base::TStringList& lines, RecordTarget* target) {
  nextFromValues_.Clear();
  if (lines.Empty()) return;
  if (ListerOptions.Has(loPackedResults)) {
    ParsePacked(lines, target);
  } else {
    ParseUnpacked(lines, target);
  }
}

void TQDLister::StoreValue(TQDRecordObj& record, const std::string& fieldNumber,
                           const std::string& value) {
  TQDFieldObj& field = record.FieldFor(fieldNumber);
  field.SetIENS(record.IEN + "," + iens_);
  if (ListerFlags.Has(lfInternal)) {
    field.InternalValue = value;
  } else {
    field.ExternalValue = value;
  }
}

void TQDLister::AddRecord(std::unique_ptr<TQDRecordObj> record, RecordTarget* target) {
  const TQDRecordObj* stored = record.get();
  const std::string ien = record->IEN;
  records_.AddObject(ien, std::move(record));
  if (target != nullptr) target->emplace_back(DisplayText(*stored), stored);
}

void TQDLister::ParsePacked(const base::TStringList& lines, RecordTarget* target) {
  int i = 0;
  if (lines[0] == kMisc) {
    ReadContinuation(lines);
    i = 2;
  }
  if (i >= lines.Count() || lines[i] != kBeginData) return;
  const int n = FieldNumbers.Count();
  for (++i; i < lines.Count() && lines[i] != kEndData; ++i) {
    const LinePieces pieces(lines[i]);
    auto record = std::make_unique<TQDRecordObj>();
    record->IEN = pieces[1];
    for (int f = 0; f < n; ++f) StoreValue(*record, FieldNumbers[f], pieces[f + 2]);
    if (ListerOptions.Has(loReturnWriteIDs)) {
      for (int w = n + 2; w <= pieces.Count(); ++w) record->WriteIDs.Add(pieces[w]);
    }
    AddRecord(std::move(record), target);
  }
}

void TQDLister::ParseUnpacked(const base::TStringList& lines, RecordTarget* target) {
  const IdLayout ids = ReadIdLayout(lines);
  const int ixBegin = FindLine(lines, kBeginIxValues);
  int ixCount = 0;
  if (ixBegin >= 0 && ixBegin + 1 < lines.Count() && !ReadCount(lines[ixBegin + 1], ixCount))
    ixCount = 0;
  if (lines[0] == kMisc) ReadContinuation(lines);

  const int begin = FindLine(lines, kBeginIens);
  if (begin < 0) return;
  const bool internal = ListerFlags.Has(lfInternal);
  int k = 0;
  for (int i = begin + 1; i < lines.Count() && lines[i] != kEndIens; ++i) {
    ++k;
    auto record = std::make_unique<TQDRecordObj>();
    record->IEN = lines[i];
    base::TStringList& index = internal ? record->InternalIndexValues : record->IndexValues;
    for (const std::string& value : SectionValues(lines, ixBegin, ixCount, k, kEndIxValues))
      index.Add(value);
    StoreIdValues(lines, ids, k, iens_, internal, *record);
    AddRecord(std::move(record), target);
  }
  ReadWriteIds(lines, records_);
}

std::string TQDLister::DisplayText(const TQDRecordObj& record) const {
  return JoinDisplayFields(record, DisplayFields, ListerFlags.Has(lfInternal));
}

void TQDLister::CopySettings(const TQDLister& source) {
  FileNumber = source.FileNumber;
  iens_ = source.iens_;
  ListerFlags = source.ListerFlags;
  Number = source.Number;
  nextFromValues_ = source.nextFromValues_;
  PartList = source.PartList;
  QDIndex = source.QDIndex;
  Screen = source.Screen;
  Identifier = source.Identifier;
  nextFromIen_ = source.nextFromIen_;
  DisplayFields = source.DisplayFields;
  FieldNumbers = source.FieldNumbers;
  SetRPCBroker(source.RPCBroker());
  ListerOptions = source.ListerOptions;
}

}  // namespace dbaccess
