#include "broker/tests/ReleasedMemory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>

namespace {

// Each block carries its size in a header, so a release knows how much to search. The header
// keeps the alignment malloc gives.
constexpr size_t kHeader = 16;
constexpr size_t kMaxTexts = 8;

struct Watch {
  std::atomic<bool> on{false};
  std::mutex guard;
  size_t count = 0;
  std::array<std::string_view, kMaxTexts> texts{};
  std::array<int, kMaxTexts> seen{};
};

// Never destroyed: blocks are still released after the program's statics have gone.
Watch& TheWatch() {
  alignas(Watch) static unsigned char storage[sizeof(Watch)];
  static Watch* const watch = new (storage) Watch;
  return *watch;
}

void* Allocate(size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  return static_cast<char*>(block) + kHeader;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - kHeader;
  Watch& watch = TheWatch();
  if (watch.on.load()) {
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    const std::string_view bytes(static_cast<const char*>(p), size);
    const std::lock_guard<std::mutex> lock(watch.guard);
    for (size_t i = 0; i < watch.count; ++i)
      if (bytes.find(watch.texts[i]) != std::string_view::npos) ++watch.seen[i];
  }
  std::free(block);
}

void* AllocateOrThrow(size_t size) {
  if (void* p = Allocate(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) {
  return AllocateOrThrow(size);
}
void* operator new[](size_t size) {
  return AllocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Release(p);
}

namespace broker::testing {

ReleasedMemoryWatch::ReleasedMemoryWatch(std::vector<std::string_view> texts)
    : texts_(std::move(texts)) {
  Watch& watch = TheWatch();
  const std::lock_guard<std::mutex> lock(watch.guard);
  watch.count = std::min(texts_.size(), kMaxTexts);
  for (size_t i = 0; i < watch.count; ++i) {
    watch.texts[i] = texts_[i];
    watch.seen[i] = 0;
  }
  watch.on = true;
}

ReleasedMemoryWatch::~ReleasedMemoryWatch() {
  Stop();
}

void ReleasedMemoryWatch::Stop() {
  TheWatch().on = false;
}

std::vector<int> ReleasedMemoryWatch::Sightings() const {
  Watch& watch = TheWatch();
  const std::lock_guard<std::mutex> lock(watch.guard);
  return std::vector<int>(watch.seen.begin(), watch.seen.begin() + static_cast<long>(watch.count));
}

}  // namespace broker::testing
