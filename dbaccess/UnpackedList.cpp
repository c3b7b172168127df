#include "dbaccess/UnpackedList.h"

#include "broker/Helpers.h"
#include "dbaccess/Sections.h"

namespace dbaccess {

std::vector<std::string> SectionValues(const base::TStringList& lines, int b, int c, int k,
                                       const char* endMarker) {
  std::vector<std::string> values;
  if (b < 0 || c <= 0 || k <= 0) return values;
  // Wide arithmetic: a count from the reply may be anything up to the largest integer.
  const int64_t first = static_cast<int64_t>(b) + 2 + static_cast<int64_t>(c) * (k - 1);
  for (int64_t i = first; i < first + c && i < lines.Count(); ++i) {
    const std::string& line = lines[static_cast<int>(i)];
    if (line == endMarker) break;
    values.push_back(line);
  }
  return values;
}

IdLayout ReadIdLayout(const base::TStringList& lines) {
  IdLayout layout;
  layout.begin = FindLine(lines, kBeginIdValues);
  if (layout.begin >= 0 && layout.begin + 1 < lines.Count()) {
    const std::string& header = lines[layout.begin + 1];
    layout.fieldList = broker::Piece(header, "^", 1);
    if (!ReadCount(broker::Piece(header, "^", 2), layout.count)) layout.count = 0;
  }
  return layout;
}

void StoreIdValues(const base::TStringList& lines, const IdLayout& layout, int k,
                   const std::string& parentIens, bool internal, TQDRecordObj& record) {
  const auto values = SectionValues(lines, layout.begin, layout.count, k, kEndIdValues);
  for (size_t j = 0; j < values.size(); ++j) {
    TQDFieldObj& field =
        record.FieldFor(broker::Piece(layout.fieldList, ";", static_cast<int>(j) + 1));
    field.SetIENS(record.IEN + "," + parentIens);
    (internal ? field.InternalValue : field.ExternalValue) = values[j];
  }
}

TQDRecordObj* FindRecord(const base::TStringList& records, const std::string& ien) {
  return PairedObject<TQDRecordObj>(records, ien);
}

void ReadWriteIds(const base::TStringList& lines, const base::TStringList& records) {
  const int begin = FindLine(lines, kBeginWidValues);
  if (begin < 0) return;
  int i = begin + 1;
  while (i < lines.Count() && lines[i] != kEndWidValues) {
    const std::string& line = lines[i];
    ++i;
    if (broker::Piece(line, "^", 1) != "WID") continue;
    int count = 0;
    if (!ReadCount(broker::Piece(line, "^", 3), count)) count = 0;
    TQDRecordObj* record = FindRecord(records, broker::Piece(line, "^", 2));
    for (int n = 0; n < count && i < lines.Count(); ++n, ++i) {
      if (record != nullptr) record->WriteIDs.Add(lines[i]);
    }
  }
}

std::string JoinDisplayFields(const TQDRecordObj& record, const base::TStringList& displayFields,
                              bool internal) {
  std::string text;
  for (int i = 0; i < displayFields.Count(); ++i) {
    if (const TQDFieldObj* field = record.GetField(displayFields[i])) {
      text += internal ? field->InternalValue : field->ExternalValue;
      text += "    ";
    }
  }
  if (text.size() >= 4) text.resize(text.size() - 4);
  return text;
}

}  // namespace dbaccess
