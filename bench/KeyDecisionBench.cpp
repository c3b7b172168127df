// The keyboard hook's decision per key event, without the system's key-name call. It runs on
// every keystroke of the desktop: it must stay far below a microsecond and allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

#include "keyhook/KeyDecision.h"

namespace {

std::atomic<long> g_allocations{0};

// The events of a session: letters, the names of the table, keys that pass, long names.
struct Event {
  std::string_view name;
  uint64_t vk;
  uint32_t data;
};
constexpr Event kEvents[] = {
    {"A", 65, 0x001E0001u},
    {"A", 65, 0xC01E0001u},
    {"Left Windows", 91, 0x015B0001u},
    {"Left Windows", 91, 0xC15B0001u},
    {"Shift", 16, 0x002A0001u},
    {"Caps Lock", 20, 0xC03A0001u},
    {"F12", 123, 0xC0580001u},
    {"Right Control", 17, 0x011D0001u},
    {"Down", 40, 0xC1500001u},
    {"", 27, 0x00000001u},
    {"Backspace", 8, 0xC00E0001u},
    {"Num Lock", 144, 0x01450001u},
};

class CountingActions final : public keyhook::KeyActions {
 public:
  void SendEscapePair() noexcept override { ++pairs; }
  void AddKeyCount() noexcept override { ++count; }
  intptr_t CallNextHook(int, uint64_t, int64_t) noexcept override { return 0; }
  long pairs = 0;
  long count = 0;
};

void BM_DecideKey(benchmark::State& state) {
  const long before = g_allocations.load();
  size_t i = 0;
  for (auto _ : state) {
    const Event& e = kEvents[i++ % std::size(kEvents)];
    benchmark::DoNotOptimize(keyhook::DecideKey(e.name, e.vk, e.data));
  }
  state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
  state.counters["events"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecideKey);

void BM_HandleKey(benchmark::State& state) {
  CountingActions actions;
  keyhook::PeekedKey peeked;
  const long before = g_allocations.load();
  size_t i = 0;
  for (auto _ : state) {
    const Event& e = kEvents[i++ % std::size(kEvents)];
    benchmark::DoNotOptimize(
        keyhook::HandleKey(0, e.vk, static_cast<int64_t>(e.data), e.name, peeked, actions));
  }
  benchmark::DoNotOptimize(actions.count);
  state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
}
BENCHMARK(BM_HandleKey);

}  // namespace

// Counts every allocation of the process; the loops above must add none. (GCC cannot see that
// the replaced operators pair malloc with free.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
