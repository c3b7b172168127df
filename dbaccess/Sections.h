#pragma once
// The sectioned replies of the data-dictionary procedures: marker lines, and the error and
// help sections every one of them may carry. A section whose counts run past the end of the
// reply ends at its last line; what was read is kept.

#include <memory>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "dbaccess/ReplyObjects.h"

namespace dbaccess {

inline constexpr const char* kBeginErrors = "[BEGIN_mqERRORS]";
inline constexpr const char* kEndErrors = "[END_mqERRORS]";
inline constexpr const char* kBeginHelp = "[BEGIN_mqHELP]";
inline constexpr const char* kEndHelp = "[END_mqHELP]";
inline constexpr const char* kBeginData = "[BEGIN_mqDATA]";
inline constexpr const char* kEndData = "[END_mqDATA]";
inline constexpr const char* kMisc = "[Misc]";
inline constexpr const char* kData = "[Data]";

using ErrorObjects = std::vector<std::unique_ptr<TQDErrorObj>>;
using HelpObjects = std::vector<std::unique_ptr<TQDHelpObj>>;

// Index of the first line equal to marker, or -1.
int FindLine(const base::TStringList& lines, const std::string& marker, int from = 0);

// A header count: an empty piece counts as 0. False for anything but a decimal number from 0
// up, which ends the section.
bool ReadCount(const std::string& piece, int& count);

// Reads the errors of the section whose begin marker is at index; index is left at the last
// line read.
void ParseErrorSection(const base::TStringList& lines, int& index, ErrorObjects& out);

// One help item from its header and the text lines after index; index is left at the last
// line read.
std::unique_ptr<TQDHelpObj> MakeHelpObj(const base::TStringList& lines, int& index,
                                        const std::string& header);

// Reads the help items of the section whose begin marker is at index.
void ParseHelpSection(const base::TStringList& lines, int& index, HelpObjects& out);

}  // namespace dbaccess
