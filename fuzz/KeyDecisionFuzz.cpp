// Key events of any shape reach the hook: a key name of any bytes and length, any virtual key,
// any key data. The decision must hold its rules and never read past the name it was given.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "keyhook/KeyDecision.h"

namespace {

class Counting final : public keyhook::KeyActions {
 public:
  void SendEscapePair() noexcept override { ++pairs; }
  void AddKeyCount() noexcept override { ++counts; }
  intptr_t CallNextHook(int, uint64_t, int64_t) noexcept override { return 5; }
  int pairs = 0;
  int counts = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 13) return 0;
  uint64_t vk;
  uint32_t keyData;
  std::memcpy(&vk, data, sizeof(vk));
  std::memcpy(&keyData, data + 8, sizeof(keyData));
  const int code = static_cast<int8_t>(data[12]);
  const std::string_view name(reinterpret_cast<const char*>(data + 13), size - 13);

  const keyhook::KeyDecision d = keyhook::DecideKey(name, vk, keyData);
  const std::string_view read = name.substr(0, keyhook::kMaxKeyName);
  const bool expectSwallowed = keyhook::IsSwallowedName(read) || (vk >= 32 && vk <= 255);
  if (d.swallowed != expectSwallowed) __builtin_trap();
  if (d.counted != (d.swallowed && (keyData & 0x80000000u) != 0)) __builtin_trap();
  if (d.nameEscape && !keyhook::IsSwallowedName(read)) __builtin_trap();

  Counting actions;
  keyhook::PeekedKey peeked;
  const intptr_t result = keyhook::HandleKey(code, vk, keyData, name, peeked, actions);
  if (actions.pairs != d.EscapePairs() || actions.counts != (d.counted ? 1 : 0)) __builtin_trap();
  if (result != (code < 0 ? 5 : (d.swallowed ? -1 : 0))) __builtin_trap();

  // The same key taken right after: a swallowed key first seen on a peek acts no more.
  Counting taken;
  const bool again = code == keyhook::kHcNoRemove && d.swallowed;
  if (keyhook::HandleKey(keyhook::kHcAction, vk, keyData, name, peeked, taken) !=
      (d.swallowed ? -1 : 0))
    __builtin_trap();
  if (taken.pairs != (again ? 0 : d.EscapePairs()) || taken.counts != (again || !d.counted ? 0 : 1))
    __builtin_trap();
  if (peeked.held) __builtin_trap();
  return 0;
}
