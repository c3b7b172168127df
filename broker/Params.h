#pragma once
// The parameters of one remote procedure call: places numbered from 0, each empty or holding a
// record. Reading a place creates it, so indexing never fails.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Secret.h"
#include "broker/Mult.h"

namespace broker {

enum TParamKind : uint8_t { pkLiteral = 0, pkAltValue = 1, pkList = 2, pkUnset = 3 };

class TParams;

class TParamRecord {
 public:
  explicit TParamRecord(const TParams* owner = nullptr);
  TParamRecord(const TParamRecord&) = delete;
  TParamRecord& operator=(const TParamRecord&) = delete;
  // Values may hold scrambled codes: every value is wiped, not just released.
  ~TParamRecord();

  // A literal whose text is a scrambled code.
  void SetCode(const base::SecretText& scrambled);

  TMult Mult;
  std::string Value;
  TParamKind Kind = pkUnset;
};

class TParams {
 public:
  TParams() = default;
  TParams(const TParams&) = delete;
  TParams& operator=(const TParams&) = delete;

  // Set by the broker that owns the list: its component name (empty when it has none).
  std::function<std::string()> OwnerName;

  int Count() const { return static_cast<int>(places_.size()); }
  // The record at place i, creating empty places up to i and a record in an empty place.
  TParamRecord& operator[](int i);
  void Clear() { places_.clear(); }
  // Copies every place of the source (creating records in its empty places).
  void Assign(TParams& source);
  // The place number of a record of this list, or -1.
  int PlaceOf(const TParamRecord* record) const;

 private:
  std::vector<std::unique_ptr<TParamRecord>> places_;
};

}  // namespace broker
