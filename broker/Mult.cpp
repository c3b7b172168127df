#include "broker/Mult.h"

#include "base/Exception.h"
#include "base/Strings.h"

namespace broker {

int TMult::IndexOf(const std::string& subscript) const {
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (base::SameText(pairs_[i].first, subscript)) return static_cast<int>(i);
  return -1;
}

void TMult::Add(const std::string& subscript, const std::string& value) {
  const int at = IndexOf(subscript);
  if (at >= 0) {
    pairs_[at].second = value;
  } else {
    pairs_.emplace_back(subscript, value);
  }
}

const std::string& TMult::Values(const std::string& subscript) const {
  const int at = IndexOf(subscript);
  if (at >= 0) return pairs_[at].second;
  std::string prefix;
  if (OwnerPrefix) {
    try {
      prefix = OwnerPrefix();
    } catch (...) {
      prefix.clear();  // the shorter message still names the subscript
    }
  }
  const std::string name = Name.empty() ? "TMult_instance" : Name;
  throw base::Exception(prefix + name + "[" + subscript + "]\r\nis undefined");
}

std::string TMult::First() const {
  return pairs_.empty() ? std::string() : pairs_.front().first;
}

std::string TMult::Last() const {
  return pairs_.empty() ? std::string() : pairs_.back().first;
}

std::string TMult::Order(const std::string& subscript, int direction) const {
  if (subscript.empty()) return direction > 0 ? First() : Last();
  const int at = IndexOf(subscript);
  if (at < 0) return std::string();
  if (direction > 0 && at + 1 < Count()) return pairs_[at + 1].first;
  if (direction < 0 && at > 0) return pairs_[at - 1].first;
  return std::string();
}

void TMult::Assign(const TMult& source) {
  if (&source == this) return;
  Clear();
  for (const auto& [subscript, value] : source.pairs_) Add(subscript, value);
}

void TMult::Assign(const base::TStringList& source) {
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add(std::to_string(i), source[i]);
}

}  // namespace broker
