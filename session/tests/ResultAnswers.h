#pragma once
// Results files as the interview program writes them, from the table of its 216 answer lines:
// for tests and benchmarks against kestro-sim, whose file 604 is built from the same table.

#include <map>
#include <string>
#include <vector>

#include "kestro/dd/AnswerFields.h"

namespace session::testing {

// The answer written for a line: the input file's value for the first lines (patient, persons
// and program entry 1 of the demo seed), the table's sample answer for the rest.
inline std::string AnswerFor(const kestro::dd::AnswerField& f) {
  if (!f.fromInput) return f.sample;
  if (f.field == ".05") return "3/5/2024";
  if (f.field == ".04") return "4";
  if (f.field == ".07") return "3";
  if (f.field == ".11") return "N";
  return "`1";
}

// The 217 lines, line 0 the server; lines replaced by index where given.
inline std::vector<std::string> ResultLines(const std::string& server,
                                            const std::map<int, std::string>& replaced = {}) {
  std::vector<std::string> lines{server};
  for (const auto& f : kestro::dd::AnswerFields())
    lines.push_back(f.label + "^" + f.field + "^" + AnswerFor(f));
  for (const auto& [index, line] : replaced) lines[static_cast<size_t>(index)] = line;
  return lines;
}

// The lines as the file holds them, each ended by CR LF.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace session::testing
