// The last piece of a long line: the cost must grow with the text, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "base/Piece.h"

namespace {

void BM_PieceOfLastPiece(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  const size_t pieces = bytes / 10;  // "123456789^" is ten bytes
  std::string text;
  text.reserve(bytes);
  for (size_t i = 0; i + 1 < pieces; ++i) text += "123456789^";
  text += "last";
  for (auto _ : state) {
    benchmark::DoNotOptimize(base::Piece(text, "^", static_cast<int>(pieces)));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.SetLabel(std::to_string(pieces) + " pieces");
}
BENCHMARK(BM_PieceOfLastPiece)->Arg(100 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMicrosecond);

}  // namespace
