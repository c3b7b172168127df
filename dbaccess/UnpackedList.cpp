#include "dbaccess/UnpackedList.h"

#include <unordered_map>

#include "dbaccess/Iens.h"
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
    const LinePieces header(lines[layout.begin + 1]);
    const std::string fieldList = header[1];
    const LinePieces numbers(fieldList, ';');
    std::unordered_map<std::string, size_t> seen;
    for (int j = 1; j <= numbers.Count(); ++j) {
      const size_t place = layout.fields.size();
      layout.fields.push_back(numbers[j]);
      const std::string& number = layout.fields.back();
      layout.firstOf.push_back(number.empty() ? place : seen.emplace(number, place).first->second);
    }
    if (!ReadCount(header[2], layout.count)) layout.count = 0;
  }
  return layout;
}

void StoreIdValues(const base::TStringList& lines, const IdLayout& layout, int k,
                   const std::string& parentIens, bool internal, TQDRecordObj& record) {
  const auto values = SectionValues(lines, layout.begin, layout.count, k, kEndIdValues);
  // A record that has no fields yet cannot hold the first field of a number: it is added
  // without a search, and a repeated number takes the object made for its first place.
  const bool fresh = record.Fields.Empty();
  std::vector<TQDFieldObj*> stored(values.size(), nullptr);
  const std::string none;
  for (size_t j = 0; j < values.size(); ++j) {
    const bool listed = j < layout.fields.size();
    const std::string& number = listed ? layout.fields[j] : none;
    const size_t first = listed ? layout.firstOf[j] : j;
    TQDFieldObj& field = first < j ? *stored[first]
                         : fresh   ? record.AddField(number)
                                   : record.FieldFor(number);
    stored[j] = &field;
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
  // Each header names its entry: one index over the records instead of a search per header.
  std::unordered_map<std::string, TQDRecordObj*> byIen;
  for (int r = 0; r < records.Count(); ++r) {
    if (!records[r].empty())
      byIen.emplace(records[r], static_cast<TQDRecordObj*>(records.Objects(r)));
  }
  int i = begin + 1;
  while (i < lines.Count() && lines[i] != kEndWidValues) {
    const LinePieces header(lines[i]);
    ++i;
    if (header[1] != "WID") continue;
    int count = 0;
    if (!ReadCount(header[3], count)) count = 0;
    const auto found = byIen.find(header[2]);
    TQDRecordObj* record = found == byIen.end() ? nullptr : found->second;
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
