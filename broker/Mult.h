#pragma once
// The subscript/value pairs of a list parameter, in the order their subscripts were first
// added. Subscripts are unique without regard to letter case.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/StringList.h"

namespace broker {

class TMult {
 public:
  TMult() = default;
  TMult(const TMult&) = delete;
  TMult& operator=(const TMult&) = delete;

  // The component name, used in the message for a missing subscript.
  std::string Name = "Mult";
  // Set by the owning record: the prefix naming where this list lives (for example
  // "RPCBroker1.Param[0]."); it may raise, and then no prefix is used.
  std::function<std::string()> OwnerPrefix;

  int Count() const { return static_cast<int>(pairs_.size()); }
  // Replaces the value of a present subscript in place, or appends the pair.
  void Add(const std::string& subscript, const std::string& value);
  // The value of a subscript; a missing one raises base::Exception
  // "<prefix><name>[<subscript>]" CR LF "is undefined".
  const std::string& Values(const std::string& subscript) const;
  std::string First() const;
  std::string Last() const;
  // The neighbour of a subscript in the given direction (see the parameter rules).
  std::string Order(const std::string& subscript, int direction) const;
  void Clear() { pairs_.clear(); }
  void Assign(const TMult& source);
  // Each line becomes the value of its 0-based line number.
  void Assign(const base::TStringList& source);

  const std::string& Subscript(int index) const { return pairs_.at(index).first; }
  const std::string& Value(int index) const { return pairs_.at(index).second; }
  void SetValue(int index, std::string value) { pairs_.at(index).second = std::move(value); }

 private:
  int IndexOf(const std::string& subscript) const;
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace broker
