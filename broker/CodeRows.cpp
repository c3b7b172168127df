#include "broker/CodeRows.h"

#include <array>
#include <chrono>
#include <mutex>
#include <random>

namespace broker {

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

bool Decrypt(std::string_view scrambled, std::string& plain) {
  plain.clear();
  if (scrambled.size() < 2) return false;
  const int a = static_cast<unsigned char>(scrambled.front()) - 32;
  const int b = static_cast<unsigned char>(scrambled.back()) - 32;
  if (a < 0 || a >= kCodeRowCount || b < 0 || b >= kCodeRowCount) return false;
  plain = Translate(scrambled.substr(1, scrambled.size() - 2), CodeRows[static_cast<size_t>(b)],
                    CodeRows[static_cast<size_t>(a)]);
  return true;
}

}  // namespace broker
