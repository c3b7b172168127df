#include "broker/Params.h"

#include <stdexcept>

namespace broker {

TParamRecord::TParamRecord(const TParams* owner) {
  if (owner == nullptr) return;
  // A missing subscript is reported with the broker and the place it belongs to.
  Mult.OwnerPrefix = [this, owner]() -> std::string {
    if (!owner->OwnerName) return std::string();
    const int place = owner->PlaceOf(this);
    if (place < 0) throw std::logic_error("record not in its list");
    std::string name = owner->OwnerName();
    if (name.empty()) name = "TRPCBroker_instance";
    return name + ".Param[" + std::to_string(place) + "].";
  };
}

TParamRecord::~TParamRecord() {
  base::WipeString(Value);
}

void TParamRecord::SetCode(const base::SecretText& scrambled) {
  // Wiped first: a value that has to grow would otherwise leave its old buffer behind.
  base::WipeString(Value);
  Value.assign(scrambled.View());
  Kind = pkLiteral;
}

TParamRecord& TParams::operator[](int i) {
  if (i < 0) throw std::out_of_range("negative parameter place");
  if (static_cast<size_t>(i) >= places_.size()) places_.resize(static_cast<size_t>(i) + 1);
  auto& place = places_[static_cast<size_t>(i)];
  if (!place) place = std::make_unique<TParamRecord>(this);
  return *place;
}

void TParams::Assign(TParams& source) {
  if (&source == this) return;
  Clear();
  for (int i = 0; i < source.Count(); ++i) {
    TParamRecord& from = source[i];
    TParamRecord& to = (*this)[i];
    to.Value = from.Value;
    to.Kind = from.Kind;
    to.Mult.Assign(from.Mult);
  }
}

int TParams::PlaceOf(const TParamRecord* record) const {
  for (size_t i = 0; i < places_.size(); ++i)
    if (places_[i].get() == record) return static_cast<int>(i);
  return -1;
}

}  // namespace broker
