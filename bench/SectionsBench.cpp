// The components' reply readers over replies of growing size: the time per byte must stay flat,
// however the bytes are laid out (many short lines, or few long ones with many pieces).
#include <benchmark/benchmark.h>

#include <string>

#include "base/StringList.h"
#include "dbaccess/Finder.h"
#include "dbaccess/Lister.h"
#include "dbaccess/Sections.h"

namespace {

base::TStringList Lines(const std::string& text) {
  base::TStringList lines;
  lines.SetText(text);
  return lines;
}

// A packed list of one entry whose line carries `bytes` worth of write identifiers.
void BM_PackedWriteIdentifiers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0)) / 4;
  std::string line = "1^NAME";
  for (int i = 0; i < count; ++i) line += "^w" + std::to_string(i % 10);
  const base::TStringList lines = Lines("[BEGIN_mqDATA]\n" + line + "\n[END_mqDATA]\n");
  for (auto _ : state) {
    dbaccess::TQDLister lister;
    lister.FieldNumbers = base::TStringList{".01"};
    lister.ListerOptions = {dbaccess::loPackedResults, dbaccess::loReturnWriteIDs};
    lister.ParseResults(lines, nullptr);
    benchmark::DoNotOptimize(lister.RecordList().Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PackedWriteIdentifiers)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// An unpacked finder reply whose one entry has as many identifier fields as the bytes allow.
void BM_UnpackedIdentifierFields(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0)) / 8;
  std::string numbers, values;
  for (int i = 0; i < count; ++i) {
    numbers += (i ? ";" : "") + std::to_string(i + 1);
    values += "v\n";
  }
  const base::TStringList lines =
      Lines("BEGIN_IDVALUES\n" + numbers + "^" + std::to_string(count) + "\n" + values +
            "END_IDVALUES\nBEGIN_IENs\n1\nEND_IENs\n");
  for (auto _ : state) {
    dbaccess::TQDFinder finder;
    finder.ParseResults(lines, nullptr);
    benchmark::DoNotOptimize(finder.RecordList().Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UnpackedIdentifierFields)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond);

// An unpacked list of many entries, each with a header of write identifiers.
void BM_UnpackedWriteIdentifierHeaders(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0)) / 16;
  std::string iens, wids;
  for (int i = 0; i < count; ++i) {
    iens += std::to_string(i + 1) + "\n";
    wids += "WID^" + std::to_string(count - i) + "^1\nw\n";
  }
  const base::TStringList lines =
      Lines("BEGIN_IENs\n" + iens + "END_IENs\nBEGIN_WIDVALUES\n" + wids + "END_WIDVALUES\n");
  for (auto _ : state) {
    dbaccess::TQDLister lister;
    lister.ParseResults(lines, nullptr);
    benchmark::DoNotOptimize(lister.RecordList().Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UnpackedWriteIdentifierHeaders)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMicrosecond);

// A help section of many short items, with an error section after it.
void BM_HelpAndErrorSections(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0)) / 32;
  std::string text = "[BEGIN_mqHELP]\n";
  for (int i = 0; i < count; ++i) text += "604^.05^?^1\nEnter a date.\n";
  text += "[END_mqHELP]\n[BEGIN_mqERRORS]\n";
  for (int i = 0; i < count; ++i) text += "701^1^604^1,^.05^0\nBad.\n";
  text += "[END_mqERRORS]\n";
  const base::TStringList lines = Lines(text);
  for (auto _ : state) {
    dbaccess::HelpObjects help;
    dbaccess::ErrorObjects errors;
    int i = 0;
    dbaccess::ParseHelpSection(lines, i, help);
    int j = dbaccess::FindLine(lines, dbaccess::kBeginErrors);
    dbaccess::ParseErrorSection(lines, j, errors);
    benchmark::DoNotOptimize(help.size() + errors.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HelpAndErrorSections)->Arg(4000)->Arg(64000)->Unit(benchmark::kMicrosecond);

}  // namespace
