// KXWU NEWPERS: a page of persons in the order of their names, forwards or backwards.
#include "kestro/dd/procedures/Handlers.h"

#include <algorithm>
#include <limits>

#include "kestro/dd/procedures/Request.h"

namespace kestro::dd::procedures {

DdReply NewPersons(Database& db, const DdRequest& request, const DdCaller&) {
  const std::string start = Literal(request, 0);
  const std::string direction = Literal(request, 1);
  if (direction != "1" && direction != "-1") return DdReply{{}, "The direction must be 1 or -1."};
  const bool backwards = direction == "-1";
  std::vector<std::string> lines;
  // Strictly after (or before) the start text: the page never repeats the line it starts at.
  db.WalkByValue("200", ".01", start, backwards ? 0 : std::numeric_limits<int64_t>::max(),
                 !start.empty(), backwards, [&](int64_t ien, const std::string& name) {
                   lines.push_back(std::to_string(ien) + "^" + name);
                   return static_cast<int>(lines.size()) < kPersonPage;
                 });
  if (backwards) std::reverse(lines.begin(), lines.end());
  return DdReply{std::move(lines), {}};
}

}  // namespace kestro::dd::procedures
