#include "broker/Helpers.h"

#include <array>
#include <chrono>
#include <mutex>
#include <random>

#include "broker/CodeRows.h"

namespace broker {

std::string Piece(std::string_view text, std::string_view delimiter, int index) {
  // Search the text with the delimiter appended, through windows as long as the text itself,
  // so the appended delimiter only ends a last piece that follows a real one.
  std::string search;
  search.reserve(text.size() + delimiter.size());
  search.append(text);
  search.append(delimiter);
  const std::string_view all(search);
  const size_t n = text.size();

  size_t from = 0;   // 0-based start of the next window
  size_t start = 0;  // 0-based start of the current piece
  size_t p = 0;      // 1-based place of the delimiter in the last window, 0 when absent
  int found = 0;
  do {
    p = 0;
    if (!delimiter.empty() && from < all.size()) {
      const std::string_view window = all.substr(from, n);
      const size_t at = window.find(delimiter);
      if (at != std::string_view::npos) p = at + 1;
    }
    if (p > 0) {
      ++found;
      start = from;
      from = from + p - 1 + delimiter.size();
    }
  } while (found != index && p != 0);

  if (p > 0) return std::string(text.substr(start, p - 1));
  if (found > 0 || index > 1) return std::string();
  return std::string(text);
}

namespace {

// Translates text[from...] where it stands, so a scrambled code has no unwiped copy on the way.
void TranslateTail(std::string& text, size_t from, std::string_view fromTable,
                   std::string_view toTable) {
  // First place of each character in fromTable; -1 when absent.
  std::array<int, 256> place;
  place.fill(-1);
  for (size_t i = 0; i < fromTable.size(); ++i) {
    int& slot = place[static_cast<unsigned char>(fromTable[i])];
    if (slot < 0) slot = static_cast<int>(i);
  }
  for (size_t i = from; i < text.size(); ++i) {
    const int at = place[static_cast<unsigned char>(text[i])];
    if (at >= 0 && static_cast<size_t>(at) < toTable.size())
      text[i] = toTable[static_cast<size_t>(at)];
  }
}

// One generator for the process, seeded once from the system's entropy and the clock.
// Seeding again from the clock on every call would hand out the same rows to every call
// within one clock tick.
int DrawRow() {
  static std::mutex guard;
  static std::mt19937 generator([] {
    std::random_device device;
    const auto now =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seq{device(), device(), static_cast<unsigned>(now),
                      static_cast<unsigned>(now >> 32)};
    return std::mt19937(seq);
  }());
  std::uniform_int_distribution<int> rows(0, kCodeRowCount - 1);
  const std::lock_guard<std::mutex> lock(guard);
  return rows(generator);
}

}  // namespace

std::string Translate(std::string_view text, std::string_view fromTable, std::string_view toTable) {
  std::string out(text);
  TranslateTail(out, 0, fromTable, toTable);
  return out;
}

std::string Encrypt(std::string_view text) {
  const int a = DrawRow();
  int b = DrawRow();
  while (b == a) b = DrawRow();
  std::string out;
  out.reserve(text.size() + 2);
  out += static_cast<char>(32 + a);
  out.append(text);
  TranslateTail(out, 1, CodeRows[static_cast<size_t>(a)], CodeRows[static_cast<size_t>(b)]);
  out += static_cast<char>(32 + b);
  return out;
}

std::string RegReadStr(platform::Registry& registry, platform::RootKey root,
                       const std::string& keyPath, const std::string& valueName) {
  std::string result;
  if (auto key = registry.OpenKeyReadOnly(root, keyPath)) result = key->ReadString(valueName);
  return result;
}

void RegWriteStr(platform::Registry& registry, platform::RootKey root, const std::string& keyPath,
                 const std::string& valueName, const std::string& value) {
  if (auto key = registry.OpenKey(root, keyPath, true)) key->WriteString(valueName, value);
}

std::string RegReadStrDefault(platform::Registry& registry, platform::RootKey root,
                              const std::string& keyPath, const std::string& valueName,
                              const std::string& defaultValue) {
  std::string result = RegReadStr(registry, root, keyPath, valueName);
  if (result.empty()) {
    RegWriteStr(registry, root, keyPath, valueName, defaultValue);
    result = defaultValue;
  }
  return result;
}

}  // namespace broker
