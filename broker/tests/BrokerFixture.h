#pragma once
// Everything a broker needs, faked: sockets with a server behind them, registry, process
// starts, timers, the screen and the sign-on windows.

#include <gtest/gtest.h>

#include "broker/BrokerProcess.h"
#include "broker/CodeRows.h"
#include "broker/RPCBroker.h"
#include "broker/tests/FakeServer.h"
#include "broker/tests/FakeViews.h"
#include "platform/fake/FakeNet.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeRegistry.h"
#include "platform/fake/FakeTimer.h"

namespace broker::testing {

// The plain text of a scrambled parameter; one that does not unscramble fails the test.
inline std::string Plain(const std::string& scrambled) {
  std::string plain;
  EXPECT_TRUE(Decrypt(scrambled, plain)) << scrambled;
  return plain;
}

class BrokerFixture : public ::testing::Test {
 protected:
  BrokerFixture() { server.AllowSilentSignOn(); }

  platform::fake::FakeNet net;
  platform::fake::FakeRegistry registry;
  platform::fake::FakeProcesses processes;
  platform::fake::FakeTimerFactory timers;
  FakeUi ui;
  FakeViews views;
  FakeServer server{net};
  BrokerProcess process{BrokerPorts{net, registry, processes, timers, ui, views}};

  // Procedures the server was asked for, without the sign-on and context ones.
  std::vector<std::string> ProceduresAfter(size_t first) const {
    return {server.procedures.begin() + static_cast<long>(first), server.procedures.end()};
  }
};

}  // namespace broker::testing
