#include "dbaccess/Sections.h"

#include "base/Strings.h"
#include "dbaccess/Iens.h"

namespace dbaccess {

int FindLine(const base::TStringList& lines, const std::string& marker, int from) {
  for (int i = from < 0 ? 0 : from; i < lines.Count(); ++i) {
    if (lines[i] == marker) return i;
  }
  return -1;
}

bool ReadCount(const std::string& piece, int& count) {
  count = 0;
  if (piece.empty()) return true;
  for (char c : piece) {
    if (c < '0' || c > '9') return false;
  }
  int32_t value = 0;
  if (!base::TryStrToInt(piece, value)) return false;
  count = value;
  return true;
}

namespace {

// Moves to the next line and reads it into target; false at the end of the reply.
bool ReadNext(const base::TStringList& lines, int& index, base::TStringList& target) {
  if (index >= lines.Count() - 1) return false;
  ++index;
  target.Add(lines[index]);
  return true;
}

}  // namespace

void ParseErrorSection(const base::TStringList& lines, int& index, ErrorObjects& out) {
  const int last = lines.Count() - 1;
  for (;;) {
    if (index >= last) return;
    ++index;
    const std::string& header = lines[index];
    if (header == kEndErrors) return;

    const LinePieces pieces(header);
    auto error = std::make_unique<TQDErrorObj>();
    error->ErrorNumber = pieces[1];
    error->FileNumber = pieces[3];
    error->IENS = pieces[4];
    error->FieldNumber = pieces[5];
    int textCount = 0;
    int parameterCount = 0;
    const bool counted =
        ReadCount(pieces[2], textCount) && ReadCount(pieces[6], parameterCount);
    if (!counted) {
      out.push_back(std::move(error));
      return;
    }
    bool complete = true;
    for (int k = 0; k < parameterCount && complete; ++k)
      complete = ReadNext(lines, index, error->Parameters);
    for (int k = 0; k < textCount && complete; ++k) complete = ReadNext(lines, index, error->Text);
    out.push_back(std::move(error));
    if (!complete) return;
    if ((parameterCount > 0 || textCount > 0) && lines[index] == kEndErrors) return;
  }
}

std::unique_ptr<TQDHelpObj> MakeHelpObj(const base::TStringList& lines, int& index,
                                        const std::string& header) {
  const LinePieces pieces(header);
  auto help = std::make_unique<TQDHelpObj>();
  help->FileNumber = pieces[1];
  help->FieldNumber = pieces[2];
  int count = 0;
  if (!ReadCount(pieces[4], count)) count = 0;
  for (int k = 0; k < count; ++k) {
    if (!ReadNext(lines, index, help->Text)) break;
  }
  return help;
}

void ParseHelpSection(const base::TStringList& lines, int& index, HelpObjects& out) {
  const int last = lines.Count() - 1;
  for (;;) {
    if (index >= last) return;
    ++index;
    const std::string& header = lines[index];
    if (header == kEndHelp) return;
    out.push_back(MakeHelpObj(lines, index, header));
  }
}

}  // namespace dbaccess
