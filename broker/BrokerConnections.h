#pragma once
// The process's open connections: entries "server:port" (letter case aside), each pointing to
// a broker that uses the connection, kept sorted and allowing several brokers per key.

#include <string>
#include <vector>

namespace broker {

class TRPCBroker;

class BrokerConnections {
 public:
  void Add(const std::string& key, TRPCBroker* broker);
  // The first broker under the key, or null.
  TRPCBroker* Find(const std::string& key) const;
  // Removes the entry of this broker; false when it had none.
  bool Remove(const TRPCBroker* broker);
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string key;
    TRPCBroker* broker;
  };
  std::vector<Entry> entries_;
};

}  // namespace broker
