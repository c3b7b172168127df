#include "dbaccess/Finder.h"

#include "dbaccess/Iens.h"
#include "dbaccess/Lister.h"
#include "dbaccess/UnpackedList.h"

namespace dbaccess {

std::string FinderFlagsText(TSet<TFinderFlag> flags) {
  std::string text;
  if (flags.Has(fnfAllowNumeric)) text += "A";
  if (flags.Has(fnfMultipleIndex)) text += "M";
  if (flags.Has(fnfOnlyExact)) text += "O";
  if (flags.Has(fnfQuickLookup)) text += "Q";
  if (flags.Has(fnfXactMatch)) text += "X";
  return text;
}

TQDFinder::TQDFinder(std::string name) : TQDFileQuery(std::move(name)) {}

void TQDFinder::Find(RecordTarget* target) {
  records_.Clear();
  if (target != nullptr) target->clear();
  moreRecords_ = false;
  const base::TStringList& results = MakeCall([this] { return BuildCall(); });
  ParseResults(results, target);
  ParseMessages(results);
}

RpcCall TQDFinder::BuildCall() {
  CheckRequired();
  const std::string flags = FinderFlagsText(FinderFlags);
  const std::string options =
      (!Identifier.empty() || FinderOptions.Has(foReturnWriteIDs)) ? "WID" : "";
  RpcCall call = FileCall("MQR FINDER");
  RpcParam& p = call.List(0);
  p.Add(Quoted("VALUE"), Value);
  if (!flags.empty()) p.Add(Quoted("FLAGS"), flags);
  if (!Screen.empty()) p.Add(Quoted("SCREEN"), Screen);
  if (!QDIndex.empty()) p.Add(Quoted("XREF"), QDIndex);
  if (!Identifier.empty()) p.Add(Quoted("ID"), Identifier);
  if (!options.empty()) p.Add(Quoted("OPTIONS"), options);
  if (!iens_.empty()) p.Add(Quoted("IENS"), iens_);
  if (!Number.empty()) p.Add(Quoted("MAX"), Number);
  return call;
}

void TQDFinder::ParseResults(const base::TStringList& lines, RecordTarget* target) {
  if (lines.Empty()) return;
  const IdLayout ids = ReadIdLayout(lines);
  int from = 0;
  if (lines[0] == kMisc) {
    moreRecords_ = true;
    from = 2;
  }
  const int begin = FindLine(lines, kBeginIens, from);
  if (begin >= 0) {
    int k = 0;
    for (int i = begin + 1; i < lines.Count() && lines[i] != kEndIens; ++i) {
      ++k;
      auto record = std::make_unique<TQDRecordObj>();
      record->IEN = lines[i];
      StoreIdValues(lines, ids, k, iens_, false, *record);
      const TQDRecordObj* stored = record.get();
      records_.AddObject(stored->IEN, std::move(record));
      if (target != nullptr) target->emplace_back(DisplayText(*stored), stored);
    }
  }
  ReadWriteIds(lines, records_);
}

std::string TQDFinder::DisplayText(const TQDRecordObj& record) const {
  return JoinDisplayFields(record, DisplayFields, false);
}

TQDFindOne::TQDFindOne(std::string name) : TQDAccess(std::move(name)) {}

void TQDFindOne::SetIENS(std::string_view value) {
  iens_ = NormalizeIENS(value);
}

RpcCall TQDFindOne::BuildCall() {
  CheckBroker();
  CheckRequired();
  const std::string flags = FinderFlagsText(FinderFlags);
  RpcCall call;
  call.procedure = "MQR FIND1";
  RpcParam& p = call.List(0);
  p.Add(Quoted("FILE"), FileNumber);
  p.Add(Quoted("VALUE"), Value);
  if (!iens_.empty()) p.Add(Quoted("IENS"), iens_);
  if (!flags.empty()) p.Add(Quoted("FLAGS"), flags);
  if (!Screen.empty()) p.Add(Quoted("SCREEN"), Screen);
  if (!QDIndex.empty()) p.Add(Quoted("XREF"), QDIndex);
  if (FindOneOptions.Has(foRecall)) p.Add(Quoted("OPTIONS"), "R");
  return call;
}

std::string TQDFindOne::Find() {
  EmptyErrorList();
  const RpcCall call = BuildCall();
  const base::TStringList& results = Broker().Call(call);
  std::string result = results.Empty() ? std::string() : results[0];
  ParseMessages(results);
  return result;
}

TQDHelp::TQDHelp(std::string name) : TQDAccess(std::move(name)) {}

RpcCall TQDHelp::BuildCall() {
  CheckBroker();
  CheckRequired();
  if (HelpFlags.empty()) HelpFlags = "?";
  RpcCall call;
  call.procedure = "MQR GET DD HELP";
  RpcParam& p = call.List(0);
  p.Add(Quoted("FILE"), FileNumber);
  p.Add(Quoted("FIELD"), FieldNumber);
  p.Add(Quoted("FLAGS"), HelpFlags);
  return call;
}

std::unique_ptr<TQDHelpObj> TQDHelp::ReadReply(const base::TStringList& lines) {
  std::unique_ptr<TQDHelpObj> last;
  for (int i = 1; i < lines.Count() && lines[i] != kEndHelp; ++i) {
    last = MakeHelpObj(lines, i, lines[i]);
  }
  return last;
}

std::unique_ptr<TQDHelpObj> TQDHelp::GetHelp() {
  const RpcCall call = BuildCall();
  return ReadReply(Broker().Call(call));
}

void TQDHelp::ShowHelp() {
  current_ = GetHelp();
  if (current_ != nullptr) DisplayCurrent();
}

void TQDHelp::DisplayCurrent() {
  if (current_ == nullptr) return;
  if (DisplayPanel != nullptr) {
    DisplayPanel->SetCaption(current_->Text.Empty() ? std::string() : current_->Text[0]);
  } else if (MessageWindows* windows = CurrentMessageWindows()) {
    windows->ShowHelp(*current_);
  }
}

void TQDHelp::ShowFirstLine(const TQDHelpObj& help) {
  if (DisplayPanel != nullptr && !help.Text.Empty()) DisplayPanel->SetCaption(help.Text[0]);
}

}  // namespace dbaccess
