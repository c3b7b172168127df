// Reading a large reply: time per byte and the memory taken beyond the reply itself.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <algorithm>
#include <string>

#include "broker/ReplyReader.h"

namespace {

std::atomic<long long> current{0};
std::atomic<long long> peak{0};

}  // namespace

// Every allocation of the program is counted, with its size stored in front of the block.
void* operator new(std::size_t size) {
  void* block = std::malloc(size + 16);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const long long now = current += static_cast<long long>(size);
  long long seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return static_cast<char*>(block) + 16;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - 16;
  current -= static_cast<long long>(*static_cast<std::size_t*>(block));
  std::free(block);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

// The reply as the network hands it over: in pieces of at most 32 767 bytes, from memory
// that is not the reader's.
class Wire : public broker::ByteSource {
 public:
  explicit Wire(const std::string& bytes) : bytes_(bytes) {}
  int Available(const char*& data) override {
    if (pos_ == chunk_.size()) {
      chunk_ = bytes_.substr(at_, std::min(size_t{32767}, bytes_.size() - at_));
      at_ += chunk_.size();
      pos_ = 0;
    }
    data = chunk_.data() + pos_;
    return static_cast<int>(chunk_.size() - pos_);
  }
  void Take(size_t n) override { pos_ += n; }

 private:
  const std::string& bytes_;
  std::string chunk_;  // what the last receive brought
  size_t at_ = 0;      // in the wire
  size_t pos_ = 0;     // in the chunk
};

void BM_ReadReply(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::string wire = std::string(2, '\0') + std::string(size, 'x') + '\4';
  long long worst = 0;
  for (auto _ : state) {
    Wire source(wire);
    const long long before = current.load();
    peak = before;
    broker::Reply reply;
    broker::ReadReply(source, reply);
    benchmark::DoNotOptimize(reply.text.data());
    worst = std::max(worst, peak.load() - before);
    if (reply.text.size() != size) state.SkipWithError("short reply");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["peak_extra_MB"] = static_cast<double>(worst) / 1e6;
  state.counters["peak_per_size"] = static_cast<double>(worst) / static_cast<double>(size);
}
BENCHMARK(BM_ReadReply)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
