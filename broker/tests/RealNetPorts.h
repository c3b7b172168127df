#pragma once
// What a broker needs for real sockets on 127.0.0.1, with everything else faked: for tests and
// benchmarks against a real peer (kestro-sim or a loopback peer).

#include "broker/BrokerProcess.h"
#include "broker/tests/FakeViews.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeRegistry.h"
#include "platform/fake/FakeTimer.h"
#include "platform/posix/PosixNet.h"

namespace broker::testing {

struct RealNetPorts {
  platform::posix::PosixNet net;
  platform::fake::FakeRegistry registry;
  platform::fake::FakeProcesses processes;
  platform::fake::FakeTimerFactory timers;
  FakeUi ui;
  FakeViews views;
  BrokerProcess process{BrokerPorts{net, registry, processes, timers, ui, views}};
};

}  // namespace broker::testing
