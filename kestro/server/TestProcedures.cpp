// Procedures for testing clients: they show exactly what arrived and can produce replies of any
// size. They belong to the context "KX SIM TESTS", which the demo users hold.

#include <string>
#include <vector>

#include "base/Strings.h"
#include "kestro/server/Procedures.h"

namespace kestro {
namespace {

const char* const kTestContext = "KX SIM TESTS";
// The largest reply "KXSIM BULK" produces.
constexpr size_t kMaxBulk = 64u << 20;

// One line per parameter: "index^L^value" (literal), "index^A^value" (the other single kind);
// for a list one line per pair "index^M^subscript^value", or "index^M" for an empty list.
Reply Echo(CallContext&, const CallRequest& request) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < request.params.size(); ++i) {
    const ParamValue& param = request.params[i];
    const std::string index = std::to_string(i);
    switch (param.kind) {
      case ParamValue::Kind::Literal:
        lines.push_back(index + "^L^" + param.value);
        break;
      case ParamValue::Kind::AltValue:
        lines.push_back(index + "^A^" + param.value);
        break;
      case ParamValue::Kind::List:
        if (param.pairs.empty()) lines.push_back(index + "^M");
        for (const auto& [subscript, value] : param.pairs)
          lines.push_back(index + "^M^" + subscript + "^" + value);
        break;
    }
  }
  return Reply::Lines(std::move(lines));
}

Reply Version(CallContext&, const CallRequest& request) {
  return Reply::Text(request.version);
}

// A reply text of exactly the number of bytes in parameter 0: lines of 78 characters, each
// closed by carriage return and line feed, the last one cut where the count ends.
Reply Bulk(CallContext&, const CallRequest& request) {
  const std::string count = LiteralParam(request, 0);
  size_t size = 0;
  if (count.size() > 9 || !base::IsDigits(count))
    return Reply::Error("KXSIM BULK needs a byte count");
  for (char c : count) size = size * 10 + static_cast<size_t>(c - '0');
  if (size > kMaxBulk) return Reply::Error("KXSIM BULK count too large");
  std::string text;
  text.reserve(size);
  static const std::string kLine = std::string(78, 'x') + "\r\n";
  while (text.size() < size) text.append(kLine, 0, std::min(kLine.size(), size - text.size()));
  return Reply::Text(std::move(text));
}

}  // namespace

void RegisterTestProcedures(ProcedureTable& table) {
  table.Add({"KXSIM ECHO", Access::InContext, {kTestContext}, Echo});
  table.Add({"KXSIM VERSION", Access::InContext, {kTestContext}, Version});
  table.Add({"KXSIM BULK", Access::InContext, {kTestContext}, Bulk});
}

}  // namespace kestro
