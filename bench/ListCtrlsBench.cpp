// The long list against a source of 100 000 sorted names: what a session of scrolls and
// searches costs in requests and held items, and how adding and rebuilding grow with the list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "listctrls/ComboBox.h"
#include "listctrls/ListBox.h"
#include "listctrls/fake/FakeComboView.h"
#include "listctrls/fake/FakeNativeList.h"
#include "listctrls/fake/NameSource.h"
#include "platform/fake/FakeTimer.h"

using namespace listctrls;

namespace {

fake::NameSource& Source() {
  static fake::NameSource source(fake::NameSource::Generated(100000));
  return source;
}

void BM_LongListSession(benchmark::State& state) {
  fake::NameSource& source = Source();
  double requests = 0, maxHeld = 0, modelSeconds = 0, handlerSeconds = 0, sessions = 0;
  double thumbMoves = 0, thumbRequests = 0, searches = 0, searchRequests = 0;
  for (auto _ : state) {
    fake::FakeNativeList native;
    TKXListBox list(native);
    list.SetLongList(true);
    list.SetPieces("2");
    list.Loaded();
    int held = 0;
    source.requests = 0;
    list.OnNeedData = [&](const std::string& start, int direction, int) {
      const auto t0 = std::chrono::steady_clock::now();
      auto page = source.Page(start, direction);
      handlerSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      list.SupplyPage(page);
    };
    const auto begin = std::chrono::steady_clock::now();
    list.StartLongList("smith");
    // Thumb moves to every tenth position, then to the ends.
    for (int p : {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 37, 63}) {
      int pos = p;
      const int before = source.requests;
      list.LongScroll(TScrollCode::scPosition, pos);
      thumbRequests += source.requests - before;
      thumbMoves += 1;
      held = std::max(held, list.Count());
    }
    // A long walk down and back up by lines and pages.
    int pos = 50;
    list.LongScroll(TScrollCode::scPosition, pos);
    for (int k = 0; k < 3000; ++k) {
      list.LongScroll(k % 10 == 0 ? TScrollCode::scPageDown : TScrollCode::scLineDown, pos);
      held = std::max(held, list.Count());
    }
    for (int k = 0; k < 3000; ++k) {
      list.LongScroll(k % 10 == 0 ? TScrollCode::scPageUp : TScrollCode::scLineUp, pos);
      held = std::max(held, list.Count());
    }
    // Searches for new prefixes.
    for (const char* prefix : {"a", "ba", "carter,c", "jones", "mil", "smith,j", "zim", "kin"}) {
      const int before = source.requests;
      list.SelectPrefix(prefix);
      searchRequests += source.requests - before;
      searches += 1;
      held = std::max(held, list.Count());
    }
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    requests += source.requests;
    maxHeld = std::max<double>(maxHeld, held);
    modelSeconds += total;
    sessions += 1;
  }
  state.counters["requests_per_session"] = requests / sessions;
  state.counters["max_items_held"] = maxHeld;
  state.counters["requests_per_thumb_move"] = thumbRequests / std::max(thumbMoves, 1.0);
  state.counters["requests_per_new_prefix"] = searchRequests / std::max(searches, 1.0);
  state.counters["us_per_request_in_model"] =
      1e6 * (modelSeconds - handlerSeconds) / std::max(requests, 1.0);
}
BENCHMARK(BM_LongListSession)->Unit(benchmark::kMillisecond);

// Typing a new prefix in the long combo box: one request per pause, however many keys.
void BM_TypingPauses(benchmark::State& state) {
  fake::NameSource& source = Source();
  double requests = 0, pauses = 0;
  for (auto _ : state) {
    fake::FakeNativeList native;
    fake::FakeComboView view;
    platform::fake::FakeTimerFactory timers;
    TKXListBox list(native);
    TKXComboBox combo(list, view, timers);
    view.combo = &combo;
    combo.List().SetPieces("2");
    combo.SetLongList(true);
    combo.List().Loaded();
    source.requests = 0;
    combo.OnNeedData = [&](TKXComboBox& sender, const std::string& start, int direction, int) {
      sender.SupplyPage(source.Page(start, direction));
    };
    for (const char* word : {"smi", "tayl", "walke", "ab"}) {
      view.SetEditText("");
      for (const char* c = word; *c; ++c) {
        view.TypeAndRelease(*c);
        timers.Advance(100);
      }
      timers.Advance(500);
      pauses += 1;
    }
    requests += source.requests;
  }
  state.counters["requests_per_pause"] = requests / std::max(pauses, 1.0);
}
BENCHMARK(BM_TypingPauses)->Unit(benchmark::kMillisecond);

void BM_Add(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto names = fake::NameSource::Generated(n);
  for (auto _ : state) {
    fake::FakeNativeList native;
    TKXListBox list(native);
    list.SetPieces("2");
    for (int i = 0; i < n; ++i) list.Add(std::to_string(i) + "^" + names[static_cast<size_t>(i)]);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Add)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_RebuildItems(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto names = fake::NameSource::Generated(n);
  fake::FakeNativeList native;
  TKXListBox list(native);
  list.SetPieces("2");
  for (int i = 0; i < n; ++i) list.Add(std::to_string(i) + "^" + names[static_cast<size_t>(i)]);
  for (auto _ : state) {
    list.RebuildItems();
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RebuildItems)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
