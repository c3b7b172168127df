#pragma once
// What the brokers of one process share: the ports they reach the system through, the
// transport and its flags, the list of open connections and the chosen division.

#include <string>

#include "broker/BrokerConnections.h"
#include "broker/BrokerUi.h"
#include "broker/SignOnViews.h"
#include "broker/Transport.h"
#include "platform/Net.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Timer.h"

namespace broker {

struct BrokerPorts {
  platform::Net& net;
  platform::Registry& registry;
  platform::Processes& processes;
  platform::TimerFactory& timers;
  BrokerUi& ui;
  SignOnViews& views;
};

class BrokerProcess {
 public:
  explicit BrokerProcess(BrokerPorts p) : ports(p), transport(p.net, p.ui) {}
  BrokerProcess(const BrokerProcess&) = delete;
  BrokerProcess& operator=(const BrokerProcess&) = delete;

  BrokerPorts ports;
  Transport transport;
  BrokerConnections connections;
  std::string chosenDivision;  // lasts for the process; cleared when the division window opens
};

}  // namespace broker
