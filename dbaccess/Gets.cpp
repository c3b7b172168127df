#include "dbaccess/Gets.h"

#include <algorithm>

#include "dbaccess/Iens.h"
#include "dbaccess/Lister.h"

namespace dbaccess {

TQDGets::TQDGets(std::string name) : TQDFileQuery(std::move(name)) {}

TQDFieldObj* TQDGets::GetField(const std::string& fieldNumber) const {
  return PairedObject<TQDFieldObj>(fields_, fieldNumber);
}

void TQDGets::AddField(const std::string& fieldNumber) {
  for (int i = 0; i < FieldNumbers.Count(); ++i) {
    if (FieldNumbers[i] == fieldNumber) return;
  }
  FieldNumbers.Add(fieldNumber);
}

void TQDGets::RemoveField(const std::string& fieldNumber) {
  for (int i = 0; i < FieldNumbers.Count(); ++i) {
    if (FieldNumbers[i] == fieldNumber) {
      FieldNumbers.Delete(i);
      return;
    }
  }
}

RpcCall TQDGets::BuildCall() {
  CheckRequired();
  std::string flags;
  if (!controls_.empty()) {
    flags = "IE";
  } else {
    if (GetsFlags.Has(gfInternal)) flags += "I";
    if (GetsFlags.Has(gfExternal)) flags += "E";
  }
  std::string options = "U";
  if (GetsOptions.Has(goDDHelp)) options += "?";

  RpcCall call = FileCall("MQR GETS ENTRY DATA");
  RpcParam& p = call.List(0);
  p.Add(Quoted("IENS"), iens_);
  if (!flags.empty()) p.Add(Quoted("FLAGS"), flags);
  p.Add(Quoted("OPTIONS"), options);
  return call;
}

void TQDGets::GetData() {
  const base::TStringList& results = MakeCall([this] { return BuildCall(); });
  ReadReply(results);
  ParseMessages(results);
  if (GetsOptions.Has(goDDHelp)) BindHelp(results);
}

void TQDGets::GetAndFill() {
  GetData();
  FillControls();
}

void TQDGets::ReadReply(const base::TStringList& lines) {
  fields_.Clear();
  EmptyErrorList();
  ParseData(lines);
}

namespace {

bool Has(const std::string& letters, char c) {
  return letters.find(c) != std::string::npos;
}

}  // namespace

void TQDGets::ParseData(const base::TStringList& lines) {
  const int last = lines.Count() - 1;
  int i = 0;
  // Reads the next line into value; false at the end of the reply.
  auto next = [&](std::string& value) {
    if (i >= last) return false;
    value = lines[++i];
    return true;
  };
  std::string lastRead;
  while (lastRead != kEndData && i < last) {
    const std::string& header = lines[++i];
    lastRead = header;
    if (header == kEndData || header == kBeginErrors || header == kBeginHelp) break;

    const LinePieces pieces(header);
    auto field = std::make_unique<TQDFieldObj>();
    field->SetIENS(pieces[2]);
    field->FieldNumber = pieces[3];
    const std::string letters = pieces[4];
    std::string value;
    if (Has(letters, 'W')) {
      int count = 0;
      if (!ReadCount(pieces[5], count)) count = 0;
      for (int k = 0; k < count && next(value); ++k) {
        field->TextLines.Add(value);
        lastRead = value;
      }
    } else if (Has(letters, 'B') || (Has(letters, 'E') && Has(letters, 'I'))) {
      if (next(value)) {
        field->ExternalValue = value;
        lastRead = value;
        if (next(value)) {
          field->InternalValue = value;
          lastRead = value;
        }
      }
    } else if (Has(letters, 'E')) {
      if (next(value)) field->ExternalValue = lastRead = value;
    } else if (Has(letters, 'I')) {
      if (next(value)) field->InternalValue = lastRead = value;
    }
    const std::string number = field->FieldNumber;
    fields_.AddObject(number, std::move(field));
  }
}

void TQDGets::RegisterControl(TQDBoundControl* control, const std::string& fieldNumber) {
  if (control == nullptr) return;
  if (std::find(controls_.begin(), controls_.end(), control) == controls_.end())
    controls_.push_back(control);
  AddField(fieldNumber);
}

void TQDGets::UnregisterControl(TQDBoundControl* control, const std::string& fieldNumber) {
  const auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it != controls_.end()) controls_.erase(it);
  RemoveField(fieldNumber);
}

void TQDGets::FillControls() {
  for (TQDBoundControl* control : controls_) {
    if (const TQDFieldObj* field = GetField(control->FieldNumber())) control->ShowField(*field);
  }
}

void TQDGets::FillControlsWith(const std::string& iens, const std::string& internalValue,
                               const std::string& externalValue) {
  TQDFieldObj field;
  field.SetIENS(iens);
  field.InternalValue = internalValue;
  field.ExternalValue = externalValue;
  for (TQDBoundControl* control : controls_) control->ShowField(field);
}

void TQDGets::SetControlsIENS(const std::string& iens) {
  for (TQDBoundControl* control : controls_) control->SetIENS(iens);
}

void TQDGets::ResetControls(const std::string& iens) {
  ClearControls();
  SetControlsIENS(iens);
}

void TQDGets::BindHelp(const base::TStringList& lines) {
  const int begin = FindLine(lines, kBeginHelp);
  if (begin <= 0) return;
  for (TQDBoundControl* control : controls_) {
    const std::string key = control->FileNumber() + "^" + control->FieldNumber() + "^?";
    for (int i = begin + 1; i < lines.Count() && lines[i] != kEndHelp; ++i) {
      if (lines[i].find(key) != std::string::npos) {
        int index = i;
        control->SetHelp(MakeHelpObj(lines, index, lines[i]));
        break;
      }
    }
  }
}

}  // namespace dbaccess
