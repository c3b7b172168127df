#pragma once
// The unpacked list reply of the lister and the finder: entry numbers in one section, their
// index values and identifier values in sections laid out entry after entry, and write
// identifiers under headers of their own.

#include <string>
#include <vector>

#include "base/StringList.h"
#include "dbaccess/ReplyObjects.h"

namespace dbaccess {

inline constexpr const char* kBeginIens = "BEGIN_IENs";
inline constexpr const char* kEndIens = "END_IENs";
inline constexpr const char* kBeginIdValues = "BEGIN_IDVALUES";
inline constexpr const char* kEndIdValues = "END_IDVALUES";
inline constexpr const char* kBeginIxValues = "BEGIN_IXVALUES";
inline constexpr const char* kEndIxValues = "END_IXVALUES";
inline constexpr const char* kBeginWidValues = "BEGIN_WIDVALUES";
inline constexpr const char* kEndWidValues = "END_WIDVALUES";

// The c values of entry k (from 1) of the section whose begin marker is at b: the lines from
// b + 2 + c * (k - 1), stopping early at the section's end line or the end of the reply.
std::vector<std::string> SectionValues(const base::TStringList& lines, int b, int c, int k,
                                       const char* endMarker);

// Where the identifier values stand: the section's begin marker, the field numbers (sent
// ";"-delimited) and how many values each entry has (0 when the section is absent).
struct IdLayout {
  int begin = -1;
  std::vector<std::string> fields;
  // For each field, the place of the first field of the same number (its own place for the
  // first one and for an empty number), so that repeated numbers share one field object.
  std::vector<size_t> firstOf;
  int count = 0;
};
IdLayout ReadIdLayout(const base::TStringList& lines);

// Stores entry k's identifier values in its record, each under the field number at its place
// in the list, with the entry path of the record under parentIens.
void StoreIdValues(const base::TStringList& lines, const IdLayout& layout, int k,
                   const std::string& parentIens, bool internal, TQDRecordObj& record);

// The write identifiers of the section, added to the entries of records (entry numbers with
// their TQDRecordObj); headers of unknown entries are skipped with their lines.
void ReadWriteIds(const base::TStringList& lines, const base::TStringList& records);

// The record paired with the first occurrence of ien, or null (also for an empty ien).
TQDRecordObj* FindRecord(const base::TStringList& records, const std::string& ien);

// Display text: each display field the record has, its value followed by four blanks, the
// last four blanks dropped.
std::string JoinDisplayFields(const TQDRecordObj& record, const base::TStringList& displayFields,
                              bool internal);

}  // namespace dbaccess
