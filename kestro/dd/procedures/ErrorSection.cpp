#include "kestro/dd/procedures/ErrorSection.h"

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

}  // namespace kestro::dd::procedures
