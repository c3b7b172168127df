#pragma once
// Turns a parameter list into the parameter section and the list lines of a request.

#include <string>

#include "broker/Params.h"

namespace broker {

struct EncodedParams {
  std::string section;
  std::string listLines;  // one after another, each list closed by "000"
  bool hasList = false;
};

// Limits the length fields can express.
inline constexpr size_t kMaxLiteral = 998;  // the 3-digit length counts the type marker
inline constexpr size_t kMaxListText = 999;
inline constexpr size_t kMaxSection = 99999;

// Unset places are skipped; a list record's Value becomes ".x" and its empty values the
// character 1. A value or subscript that cannot be framed (too long, or holding the character
// 0) raises EBrokerError naming the place before anything is changed. params may be null.
EncodedParams EncodeParams(TParams* params);

}  // namespace broker
