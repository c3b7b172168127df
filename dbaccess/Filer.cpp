#include "dbaccess/Filer.h"
#include "base/Piece.h"

#include <algorithm>

#include "dbaccess/Exceptions.h"
#include "dbaccess/Iens.h"
#include "dbaccess/Validator.h"

namespace dbaccess {

using base::Piece;

TQDFiler::TQDFiler(std::string name) : TQDAccess(std::move(name)) {}

void TQDFiler::AddValue(const std::string& file, const std::string& iens, const std::string& field,
                        const std::string& value) {
  auto pva = std::make_unique<TQDPVAObj>();
  pva->FileNumber = file;
  pva->SetIENS(iens);
  pva->FieldNumber = field;
  pva->Value = value;
  pending_.push_back(std::move(pva));
}

void TQDFiler::CommitActiveControl() {
  if (!ActiveControl) return;
  TQDBoundControl* active = ActiveControl();
  if (active == nullptr) return;
  const bool bound = std::find(registered_.begin(), registered_.end(), active) != registered_.end();
  if (bound) active->CommitEdit();
}

bool TQDFiler::HasPending() {
  CommitActiveControl();
  return !pending_.empty() || !changed_.empty();
}

void TQDFiler::NoteEntryKind(const std::string& iens) {
  if (entryMode_ == "AddEntry") return;
  entryMode_ = (iens.find('+') != std::string::npos || iens.find('?') != std::string::npos)
                   ? "AddEntry"
                   : "EditEntry";
}

RpcCall TQDFiler::BuildCall() {
  RpcCall call;
  call.procedure = "MQR FILER";
  call.params.resize(3);
  RpcParam& values = call.params[1];
  values.kind = RpcParamKind::List;
  int n = 0;
  for (TQDBoundControl* control : changed_) {
    ++n;
    const std::string number = std::to_string(n);
    const std::string iens = NormalizeIENS(control->IENS());
    const std::string head =
        control->FileNumber() + "^" + control->FieldNumber() + "^" + iens + "^";
    if (control->MultiLine()) {
      values.Add(number, head + "MQRROOT(" + number + ")");
      const base::TStringList lines = control->TextLines();
      if (lines.Empty()) {
        values.Add(number + ",1", "");
      } else {
        for (int l = 0; l < lines.Count(); ++l)
          values.Add(number + "," + std::to_string(l + 1), lines[l]);
      }
    } else {
      values.Add(number, head + control->InternalValue());
    }
    NoteEntryKind(iens);
  }
  for (const auto& pva : pending_) {
    if (pva->FileNumber.empty()) continue;
    ++n;
    values.Add(std::to_string(n),
               pva->FileNumber + "^" + pva->FieldNumber + "^" + pva->IENS() + "^" + pva->Value);
    NoteEntryKind(pva->IENS());
  }
  call.params[0].value = entryMode_ == "AddEntry" ? "ADD" : entryMode_ == "EditEntry" ? "EDIT" : "";
  call.params[2].value = (entryMode_ == "EditEntry" && FilerFlags.Has(ffLock)) ? "K" : "";
  for (int i = 0; i < ienRequests_.Count(); ++i) {
    const std::string& request = ienRequests_[i];
    values.Add("\"IENs\",\"" + Piece(request, "^", 1) + "\"", Piece(request, "^", 2));
  }
  return call;
}

bool TQDFiler::FileValues() {
  if (!HasPending() || FilerOptions.Has(foNotEditable)) return true;
  EmptyErrorList();
  CheckBroker();
  struct Busy {
    const std::function<void(bool)>& set;
    explicit Busy(const std::function<void(bool)>& s) : set(s) {
      if (set) set(true);
    }
    ~Busy() {
      if (set) set(false);
    }
  } busy(BusyCursor);
  Response.Clear();
  responseKeys_.clear();
  const RpcCall call = BuildCall();
  // A broker failure leaves everything pending for another try.
  const base::TStringList& results = Broker().Call(call);
  ParseResponse(results, Response);
  for (int i = 0; i < Response.Count(); ++i) responseKeys_.push_back(Piece(Response[i], "^", 1));
  ParseMessages(results);
  const bool filed = ErrorList().empty();
  Clear();
  return filed;
}

std::string TQDFiler::NewIEN(const std::string& placeholder) const {
  for (size_t i = 0; i < responseKeys_.size(); ++i) {
    if (responseKeys_[i] == placeholder) return Piece(Response[static_cast<int>(i)], "^", 2);
  }
  return std::string();
}

void TQDFiler::SpecifyIEN(const std::string& placeholder, const std::string& ien) {
  const size_t plus = placeholder.find('+');
  const std::string bare = plus == std::string::npos ? placeholder : placeholder.substr(plus + 1);
  ienRequests_.Add(bare + "^" + ien);
}

void TQDFiler::Clear() {
  changed_.clear();
  problems_.clear();
  pending_.clear();
  ienRequests_.Clear();
}

void TQDFiler::RegisterControl(TQDBoundControl* control) {
  if (control != nullptr &&
      std::find(registered_.begin(), registered_.end(), control) == registered_.end())
    registered_.push_back(control);
}

void TQDFiler::UnregisterControl(TQDBoundControl* control) {
  registered_.erase(std::remove(registered_.begin(), registered_.end(), control),
                    registered_.end());
  RemoveChangedControl(control);
}

void TQDFiler::AddChangedControl(TQDBoundControl* control) {
  if (control != nullptr && std::find(changed_.begin(), changed_.end(), control) == changed_.end())
    changed_.push_back(control);
}

void TQDFiler::RemoveChangedControl(TQDBoundControl* control) {
  changed_.erase(std::remove(changed_.begin(), changed_.end(), control), changed_.end());
}

void TQDFiler::AddProblem(TQDBoundControl* control) {
  std::string name = control->DisplayName();
  if (name.size() > 50) name.resize(50);
  if (name.empty()) name = "<<<none defined>>";
  problems_.emplace_back(name, control);
}

bool TQDFiler::FindProblems() {
  problems_.clear();
  std::vector<TQDBoundControl*> visited;
  auto check = [&](TQDBoundControl* control) {
    if (std::find(visited.begin(), visited.end(), control) != visited.end()) return;
    visited.push_back(control);
    if (!control->RequiredConditionHolds()) AddProblem(control);
  };
  for (TQDBoundControl* control : changed_) check(control);
  for (TQDBoundControl* control : registered_) check(control);
  if (!problems_.empty()) {
    if (FilerOptions.Has(foProcessProblemList)) ShowProblemList();
    return true;
  }
  if (ProblemWindow != nullptr) ProblemWindow->CloseProblems();
  return false;
}

void TQDFiler::ShowProblemList() {
  if (problems_.empty() || ProblemWindow == nullptr) return;
  ProblemWindow->ShowProblems(problems_);
}

bool DeleteEntry(RpcChannel* broker, const std::string& file, const std::string& iens) {
  if (broker == nullptr) throw ENoBrokerLink("No Broker link associated with the Deleter Call");
  CheckNotNull(file);
  CheckNotNull(iens);
  RpcCall call;
  call.procedure = "MQR DELETE ENTRY";
  call.rpcVersion.clear();  // the broker's own version setting is left as it is
  RpcParam& p = call.List(0);
  p.Add(Quoted("FILE"), file);
  p.Add(Quoted("IENS"), iens);
  return broker->CallForText(call) == "1";
}

}  // namespace dbaccess
