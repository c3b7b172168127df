// Requests as any client may send them reach the data-dictionary procedures of the server.
// Input: the first byte picks the procedure; each further line is a literal parameter, or,
// with "=", a subscript and value of the list parameter that follows the last literal. Every
// reply must keep its sections whole: no line break inside a line, and error sections whose
// counts end exactly at their end marker.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kestro/dd/Procedures.h"
#include "kestro/dd/Seed.h"

namespace {

int Count(const std::string& line, int piece) {
  size_t start = 0;
  for (int i = 1; i < piece; ++i) {
    start = line.find('^', start);
    if (start == std::string::npos) return -1;
    ++start;
  }
  const std::string text = line.substr(start, line.find('^', start) - start);
  if (text.empty()) return 0;
  for (char c : text)
    if (c < '0' || c > '9' || text.size() > 6) return -1;
  return std::stoi(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestro::dd;
  // Seeded once per process; every input runs on a fresh copy, so that what one input filed
  // neither slows the inputs after it nor changes what they see.
  static Database* seeded = [] {
    auto* d = new Database(":memory:");
    SeedDemo(*d, {{1, "KESTRO,CLINICIAN"}}, 60);
    return d;
  }();
  static Database* db = [] {
    auto* d = new Database(":memory:");
    d->Today = [] { return 20240305; };
    return d;
  }();
  if (size == 0) return 0;
  db->CopyFrom(*seeded);
  const auto& procedures = Procedures();
  DdRequest request;
  request.procedure = procedures[data[0] % procedures.size()].name;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      DdParam literal;
      literal.value = line;
      request.params.push_back(literal);
    } else {
      if (request.params.empty() || !request.params.back().isList) {
        DdParam list;
        list.isList = true;
        request.params.push_back(list);
      }
      request.params.back().pairs.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    start = end + 1;
  }
  const DdReply reply = Dispatch(*db, request, DdCaller{1});
  const auto& lines = reply.lines;
  for (const std::string& line : lines)
    if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos)
      __builtin_trap();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "[BEGIN_mqERRORS]") continue;
    size_t j = i + 1;
    while (j < lines.size() && lines[j] != "[END_mqERRORS]") {
      const int texts = Count(lines[j], 2), params = Count(lines[j], 6);
      if (texts < 0 || params < 0) __builtin_trap();
      j += 1 + texts + params;
    }
    if (j >= lines.size() || lines[j] != "[END_mqERRORS]") __builtin_trap();
    i = j;
  }
  return 0;
}
