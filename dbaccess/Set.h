#pragma once
// A small set of enumeration members, for the components' flag and option sets.

#include <cstdint>
#include <initializer_list>

namespace dbaccess {

template <class E>
class TSet {
 public:
  TSet() = default;
  TSet(std::initializer_list<E> members) {
    for (E e : members) Include(e);
  }
  bool Has(E e) const { return (bits_ >> static_cast<unsigned>(e)) & 1u; }
  void Include(E e) { bits_ |= 1u << static_cast<unsigned>(e); }
  void Exclude(E e) { bits_ &= ~(1u << static_cast<unsigned>(e)); }
  bool Empty() const { return bits_ == 0; }
  friend bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }

 private:
  uint32_t bits_ = 0;
};

}  // namespace dbaccess
