#include "broker/BrokerConnections.h"

#include <algorithm>

#include "base/Strings.h"

namespace broker {

void BrokerConnections::Add(const std::string& key, TRPCBroker* broker) {
  const auto at = std::upper_bound(
      entries_.begin(), entries_.end(), key,
      [](const std::string& k, const Entry& e) { return base::CompareText(k, e.key) < 0; });
  entries_.insert(at, Entry{key, broker});
}

TRPCBroker* BrokerConnections::Find(const std::string& key) const {
  for (const Entry& e : entries_)
    if (base::SameText(e.key, key)) return e.broker;
  return nullptr;
}

bool BrokerConnections::Remove(const TRPCBroker* broker) {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [broker](const Entry& e) { return e.broker == broker; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

}  // namespace broker
