// Everything a client sends reaches the server's message parser; it must never crash, read
// past the body or accept a request whose parts do not add up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kestro/server/Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  kestro::ParsedMessage parsed;
  std::string reason;
  if (kestro::ParseMessage(body, parsed, reason)) {
    if (!reason.empty()) __builtin_trap();
    size_t carried = 0;
    for (const auto& param : parsed.call.params) {
      carried += param.value.size();
      for (const auto& [subscript, value] : param.pairs) carried += subscript.size() + value.size();
    }
    // Nothing parsed can be larger than what arrived.
    if (carried + parsed.call.procedure.size() > size) __builtin_trap();
  } else if (reason.empty()) {
    __builtin_trap();
  }
  size_t total = 0;
  if (kestro::ParseTotal(body.substr(0, 5), total) && total > kestro::kMaxBody) __builtin_trap();
  const std::string reply = kestro::EncodeReply(body, body.substr(0, 300), body.substr(0, 3));
  if (reply.back() != '\x04') __builtin_trap();
  return 0;
}
