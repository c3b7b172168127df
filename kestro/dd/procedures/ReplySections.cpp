#include "kestro/dd/procedures/ReplySections.h"

namespace kestro::dd::procedures {

namespace {

std::string Clean(std::string text, bool piece) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127 || (piece && c == '^')) c = ' ';
  return text;
}

}  // namespace

// Client text echoed in a message must not break the section: a line break would add a line
// the counts do not know of, a caret in a header would move its pieces.
void Errors::AppendTo(std::vector<std::string>& lines) const {
  if (errors_.empty()) return;
  lines.push_back("[BEGIN_mqERRORS]");
  for (const DdError& e : errors_) {
    lines.push_back(std::to_string(e.number) + "^1^" + Clean(e.file, true) + "^" +
                    Clean(e.iens, true) + "^" + Clean(e.field, true) + "^" +
                    std::to_string(e.parameters.size()));
    for (const std::string& p : e.parameters) lines.push_back(Clean(p, false));
    lines.push_back(Clean(e.text, false));
  }
  lines.push_back("[END_mqERRORS]");
}

DdReply ErrorsOnly(const Errors& errors, std::vector<std::string> lines) {
  DdReply reply;
  reply.lines = std::move(lines);
  errors.AppendTo(reply.lines);
  return reply;
}

void AppendHelpItem(const std::string& file, const FieldDef& field, const std::string& flags,
                    std::vector<std::string>& lines) {
  const std::vector<std::string> help = FieldHelp(field, flags);
  lines.push_back(file + "^" + field.number + "^" + flags + "^" + std::to_string(help.size()));
  for (const std::string& line : help) lines.push_back(line);
}

}  // namespace kestro::dd::procedures
