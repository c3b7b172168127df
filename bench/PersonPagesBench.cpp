// Paging the person list the way the ordered-by box does, over the large seed.

#include <benchmark/benchmark.h>

#include "kestro/dd/Procedures.h"
#include "kestro/dd/Seed.h"

namespace {

using namespace kestro::dd;

Database& Large() {
  static Database* db = [] {
    auto* d = new Database(":memory:");
    SeedDemo(*d, {{1, "KESTRO,CLINICIAN"}}, kLargePersons);
    return d;
  }();
  return *db;
}

DdReply Page(const std::string& start, const std::string& direction) {
  DdParam from, way;
  from.value = start;
  way.value = direction;
  return Dispatch(Large(), DdRequest{"KXWU NEWPERS", {from, way}}, DdCaller{1});
}

void BM_NewPersonsForwardFromAName(benchmark::State& state) {
  Large();  // seeded before the clock runs
  for (auto _ : state) benchmark::DoNotOptimize(Page("SMITG~", "1"));
}
BENCHMARK(BM_NewPersonsForwardFromAName);

void BM_NewPersonsBackwardFromAName(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Page("SMITH,JOHN A", "-1"));
}
BENCHMARK(BM_NewPersonsBackwardFromAName);

void BM_NewPersonsLastPage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Page("", "-1"));
}
BENCHMARK(BM_NewPersonsLastPage);

// Scrolling down page after page, each starting at the last name of the one before.
void BM_NewPersonsScrollTwentyPages(benchmark::State& state) {
  for (auto _ : state) {
    std::string start = "MAX";
    for (int i = 0; i < 20; ++i) {
      const DdReply reply = Page(start, "1");
      if (reply.lines.empty()) break;
      start = reply.lines.back().substr(reply.lines.back().find('^') + 1);
    }
    benchmark::DoNotOptimize(start);
  }
}
BENCHMARK(BM_NewPersonsScrollTwentyPages);

void BM_ListerPageOfPersons(benchmark::State& state) {
  DdParam list;
  list.isList = true;
  list.pairs = {{"\"FILE\"", "200"},
                {"\"FIELDS\"", ".01;"},
                {"\"MAX\"", "44"},
                {"\"FROM\"", "SMITG~"},
                {"\"OPTIONS\"", ""}};
  for (auto _ : state)
    benchmark::DoNotOptimize(Dispatch(Large(), DdRequest{"MQR LISTER", {list}}, DdCaller{1}));
}
BENCHMARK(BM_ListerPageOfPersons);

void BM_SeedLarge(benchmark::State& state) {
  for (auto _ : state) {
    Database db(":memory:");
    SeedDemo(db, {{1, "KESTRO,CLINICIAN"}}, kLargePersons);
    benchmark::DoNotOptimize(db.Count("200"));
  }
}
BENCHMARK(BM_SeedLarge)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
