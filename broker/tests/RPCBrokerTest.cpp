#include "broker/RPCBroker.h"

#include <gtest/gtest.h>

#include "broker/CodeRows.h"
#include "broker/tests/BrokerFixture.h"

namespace broker {
namespace {

using testing::Plain;
using namespace std::string_literals;
using platform::RegValueType;
using platform::RootKey;
using testing::BrokerFixture;
using testing::FakeServer;

class RPCBrokerTest : public BrokerFixture {
 protected:
  RPCBrokerTest() { net.hostsByName["KESTRO"] = {"kestro", "192.0.2.1"}; }
  std::unique_ptr<TRPCBroker> Make(const std::string& server = "KESTRO") {
    auto b = std::make_unique<TRPCBroker>(process, "RPCBroker1");
    b->SetServer(server);
    return b;
  }
  void Put(const std::string& name, const std::string& value) {
    registry.Put(RootKey::LocalMachine, kBrokerKey, name, {RegValueType::String, value, 0});
  }
  std::string Stored(const std::string& name) {
    const auto* v = registry.Find(RootKey::LocalMachine, kBrokerKey, name);
    return v ? v->text : "<none>";
  }
};

TEST_F(RPCBrokerTest, ANewBrokerTakesTheRegistryValuesAndStoresTheDefaults) {
  TRPCBroker fresh(process);
  EXPECT_TRUE(fresh.ClearParameters());
  EXPECT_TRUE(fresh.ClearResults());
  EXPECT_FALSE(fresh.Connected());
  EXPECT_FALSE(fresh.DebugMode);
  EXPECT_EQ(fresh.ListenerPort, 9200);
  EXPECT_EQ(fresh.Server(), "BROKERSERVER");
  EXPECT_EQ(fresh.RpcVersion(), "0");
  EXPECT_EQ(fresh.CallTimeLimit(), 30);
  EXPECT_EQ(fresh.Socket(), 0);
  EXPECT_EQ(fresh.Param().Count(), 0);
  EXPECT_FALSE(fresh.KeepAliveTimer().Enabled());
  EXPECT_EQ(fresh.KeepAliveTimer().Interval(), 81000u);
  EXPECT_EQ(ui.pumps, 1);
  EXPECT_EQ(Stored("ClearParameters"), "1");
  EXPECT_EQ(Stored("ClearResults"), "1");
  EXPECT_EQ(Stored("Server"), "BROKERSERVER");
  EXPECT_EQ(Stored("ListenerPort"), "9200");
  EXPECT_EQ(Stored("BrokerDr"), "<none>");

  Put("ClearParameters", "0");
  Put("ClearResults", "2");
  Put("Server", std::string(300, 's'));
  Put("ListenerPort", "9300");
  TRPCBroker configured(process);
  EXPECT_FALSE(configured.ClearParameters());
  EXPECT_TRUE(configured.ClearResults());
  EXPECT_EQ(configured.Server(), std::string(255, 's'));
  EXPECT_EQ(configured.ListenerPort, 9300);

  Put("ListenerPort", "ninety");
  EXPECT_THROW(TRPCBroker broken(process), base::EConvertError);
}

TEST_F(RPCBrokerTest, PropertyRules) {
  auto b = Make();
  b->SetCallTimeLimit(10);
  EXPECT_EQ(b->CallTimeLimit(), 30);
  b->SetCallTimeLimit(45);
  EXPECT_EQ(b->CallTimeLimit(), 45);
  b->SetRemoteProcedure(std::string(120, 'P'));
  EXPECT_EQ(b->RemoteProcedure().size(), 100u);
  b->Param()[0].Value = "x";
  b->SetClearParameters(true);
  EXPECT_EQ(b->Param().Count(), 0);
  b->Results.Add("line");
  b->SetClearResults(true);
  EXPECT_EQ(b->Results.Count(), 0);
}

TEST_F(RPCBrokerTest, ConnectingStartsTheAgentSignsOnAndSelectsTheEmptyContext) {
  Put("BrokerDr", "C:\\Kestro");
  auto b = Make();
  b->SetConnected(true);
  EXPECT_TRUE(b->Connected());
  EXPECT_EQ(b->Socket(), 102);
  EXPECT_EQ(processes.started, (std::vector<std::string>{"C:\\Kestro\\Tessiq.Exe"}));
  EXPECT_EQ(processes.shows[0], platform::ShowState::NoActivate);
  EXPECT_EQ(processes.waited, 1);
  EXPECT_EQ(processes.open, 0);
  EXPECT_EQ(server.procedures,
            (std::vector<std::string>{"ZDS SIGNON SETUP", "NQP GET BROKER INFO", "ZDS DIVISION GET",
                                      "NQP CREATE CONTEXT"}));
  EXPECT_EQ(Plain(server.requests.back().params[0].value), "");
  EXPECT_TRUE(b->KeepAliveTimer().Enabled());
  EXPECT_EQ(process.connections.Count(), 1);

  b->SetConnected(false);
  EXPECT_FALSE(b->Connected());
  EXPECT_EQ(b->Socket(), 0);
  EXPECT_FALSE(b->KeepAliveTimer().Enabled());
  EXPECT_EQ(server.farewells, 1);
  EXPECT_TRUE(process.connections.Empty());

  // Without a folder the agent is looked for in the current folder; a missing one is no error.
  Put("BrokerDr", "");
  processes.missing.insert("Tessiq.Exe");
  b->SetConnected(true);
  EXPECT_EQ(processes.started.back(), "Tessiq.Exe");
  EXPECT_TRUE(b->Connected());
}

TEST_F(RPCBrokerTest, BrokersOfTheSameServerAndPortShareOneConnection) {
  auto first = Make("KESTRO");
  first->SetConnected(true);
  auto second = Make("kestro");
  net.hostsByName["kestro"] = {"kestro", "192.0.2.1"};
  const size_t before = server.procedures.size();
  second->SetConnected(true);
  EXPECT_TRUE(second->Connected());
  EXPECT_EQ(second->Socket(), first->Socket());
  EXPECT_EQ(server.connects, 1);
  EXPECT_EQ(server.procedures.size(), before) << "a shared connection does not sign on";
  EXPECT_FALSE(second->KeepAliveTimer().Enabled());

  second->SetConnected(false);
  EXPECT_EQ(server.farewells, 0);
  EXPECT_TRUE(first->Connected());
  first->SetRemoteProcedure("ZDS INTRO MSG");
  EXPECT_NO_THROW(first->Call());

  // Another port is another connection.
  auto other = Make("KESTRO");
  other->ListenerPort = 9300;
  other->SetConnected(true);
  EXPECT_EQ(server.connects, 2);
}

TEST_F(RPCBrokerTest, TwoConnectionsAtOnceKeepTheirOwnStateAndEachSaysFarewell) {
  auto first = Make("KESTRO");
  first->SetConnected(true);
  auto second = Make("KESTRO");
  second->ListenerPort = 9300;
  second->SetConnected(true);
  ASSERT_EQ(server.connects, 2);
  const SocketHandle secondSocket = second->Socket();
  ASSERT_NE(secondSocket, first->Socket());

  first->SetConnected(false);
  EXPECT_EQ(server.farewells, 1);
  // The other connection keeps its time limit.
  server.On("SLOW", [](const testing::DecodedRequest&) {
    return FakeServer::Answer{"", "", FakeServer::Behaviour::Silent};
  });
  second->SetRemoteProcedure("SLOW");
  EXPECT_THROW(second->Call(), EBrokerError);
  EXPECT_GT(net.waits.back().second, 29000);
  EXPECT_TRUE(second->Connected());

  second->SetConnected(false);
  EXPECT_EQ(server.farewells, 2);
  EXPECT_FALSE(net.At(secondSocket).open);
  EXPECT_EQ(net.startups, net.cleanups);
}

TEST_F(RPCBrokerTest, ChangingTheServerDisconnectsOnlyForAnotherText) {
  auto b = Make();
  b->SetConnected(true);
  b->SetServer("KESTRO");
  EXPECT_TRUE(b->Connected());
  b->SetServer("kestro");
  EXPECT_FALSE(b->Connected());
  EXPECT_EQ(b->Server(), "kestro");
  EXPECT_EQ(server.farewells, 1);
}

TEST_F(RPCBrokerTest, CallsFillResultsAndClearParameters) {
  server.On("ECHO", [](const testing::DecodedRequest& r) {
    std::string text;
    for (const auto& p : r.params) {
      text += p.value + "\r\n";
      for (const auto& [s, v] : p.pairs) text += s + "=" + v + "\r\n";
    }
    return FakeServer::Answer{text};
  });
  auto b = Make();
  b->SetRemoteProcedure("ECHO");
  b->Param()[0].Value = "ABC";
  b->Param()[0].Kind = pkLiteral;
  b->Param()[1].Kind = pkList;
  b->Param()[1].Mult.Add("\"FILE\"", "200");
  b->Call();  // connects on the way
  EXPECT_TRUE(b->Connected());
  EXPECT_EQ(b->Results.ToVector(), (std::vector<std::string>{"ABC", ".x", "\"FILE\"=200"}));
  EXPECT_EQ(b->Param().Count(), 0);

  b->SetClearResults(false);
  b->SetClearParameters(false);
  b->SetRemoteProcedure("ECHO");
  b->Param()[0].Value = "1";
  b->Param()[0].Kind = pkLiteral;
  b->Call();
  b->Call();
  EXPECT_EQ(b->Results.Count(), 5) << "results accumulate without ClearResults";
  EXPECT_EQ(b->Param().Count(), 1);

  EXPECT_EQ(b->CallForText(), "1\r\n");
  base::TStringList target{"old", "lines"};
  b->CallIntoList(target);
  EXPECT_EQ(target.ToVector(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(b->CallForBuffer(), "1\r\n");
}

TEST_F(RPCBrokerTest, ANonEmptyFirstSegmentIsShownAndTheReplyStillReturned) {
  server.On("NEWS", [](const testing::DecodedRequest&) {
    return FakeServer::Answer{"text", "System going down"};
  });
  auto b = Make();
  b->SetRemoteProcedure("NEWS");
  EXPECT_EQ(b->CallForText(), "text");
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"System going down"}));
}

TEST_F(RPCBrokerTest, ConnectionErrorsDisconnectAndTheNextCallConnectsAgain) {
  auto b = Make();
  b->SetConnected(true);
  b->SetRemoteProcedure("ZDS INTRO MSG");
  net.Fail("Send", 10054);
  try {
    b->Call();
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.ErrorText(), "WSAECONNRESET");
  }
  EXPECT_FALSE(b->Connected());
  EXPECT_FALSE(b->KeepAliveTimer().Enabled());
  EXPECT_TRUE(process.connections.Empty());
  b->SetRemoteProcedure("ZDS INTRO MSG");
  b->Call();
  EXPECT_TRUE(b->Connected());
  EXPECT_EQ(server.connects, 2);
  EXPECT_TRUE(b->KeepAliveTimer().Enabled());

  server.On("GONE", [](const testing::DecodedRequest&) {
    return FakeServer::Answer{"", "", FakeServer::Behaviour::HangUp};
  });
  b->SetRemoteProcedure("GONE");
  EXPECT_THROW(b->Call(), EBrokerError);
  EXPECT_FALSE(b->Connected());
}

TEST_F(RPCBrokerTest, OnlyCodes10050To10058EndTheConnection) {
  auto b = Make();
  for (const auto& [code, ends] : std::vector<std::pair<int, bool>>{{10049, false},
                                                                    {10050, true},
                                                                    {10053, true},
                                                                    {10058, true},
                                                                    {10059, false},
                                                                    {10060, false}}) {
    b->SetConnected(true);
    b->SetRemoteProcedure("ZDS INTRO MSG");
    net.Fail("Send", code);
    EXPECT_THROW(b->Call(), EBrokerError);
    EXPECT_EQ(b->Connected(), !ends) << code;
  }
}

TEST_F(RPCBrokerTest, OtherErrorsKeepTheConnectionAndTheTimer) {
  auto b = Make();
  b->SetConnected(true);
  server.On("BAD",
            "\x18"
            "no such thing");
  b->SetRemoteProcedure("BAD");
  b->Param()[0].Value = "p";
  b->Param()[0].Kind = pkLiteral;
  EXPECT_THROW(b->Call(), EBrokerError);
  EXPECT_TRUE(b->Connected());
  EXPECT_TRUE(b->KeepAliveTimer().Enabled());
  EXPECT_EQ(b->Param().Count(), 0) << "parameters are cleared after a failed call too";

  // A timeout interrupts; the late reply is dropped by the next call.
  server.On("SLOW", [](const testing::DecodedRequest&) {
    return FakeServer::Answer{"", "", FakeServer::Behaviour::Silent};
  });
  b->SetRemoteProcedure("SLOW");
  try {
    b->Call();
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Code(), 10004);
  }
  EXPECT_TRUE(b->Connected());
  net.Deliver(b->Socket(), testing::Framed("late"));
  b->SetRemoteProcedure("ZDS INTRO MSG");
  server.On("ZDS INTRO MSG", "fresh");
  EXPECT_EQ(b->CallForText(), "fresh");
}

TEST_F(RPCBrokerTest, OverlongParametersAreRefusedBeforeAnythingIsSent) {
  auto b = Make();
  b->SetConnected(true);
  const std::string sentBefore = net.At(b->Socket()).sent;
  b->SetRemoteProcedure("ECHO");
  b->Param()[0].Kind = pkLiteral;
  b->Param()[0].Value = std::string(999, 'x');
  try {
    b->Call();
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Message(),
              "Error encountered.\nFunction was: Param[0] value is longer than 998 "
              "characters\nError was: WSAEMSGSIZE");
  }
  EXPECT_EQ(net.At(b->Socket()).sent, sentBefore);
  EXPECT_TRUE(b->Connected());
  EXPECT_FALSE(ui.busy);
}

TEST_F(RPCBrokerTest, CreateContextIsTrueOnlyForExactlyOne) {
  std::string answer;
  server.On("NQP CREATE CONTEXT",
            [&](const testing::DecodedRequest&) { return FakeServer::Answer{answer}; });
  auto b = Make();
  answer = "1";
  b->SetConnected(true);
  b->SetRemoteProcedure("KEEP");
  b->Param()[0].Value = "mine";
  b->Param()[0].Kind = pkLiteral;
  for (const auto& [reply, expected] : std::vector<std::pair<std::string, bool>>{
           {"1", true}, {"0", false}, {"1\r\n", false}, {"", false}}) {
    answer = reply;
    EXPECT_EQ(b->CreateContext("QM BROKER1"), expected) << reply;
  }
  EXPECT_EQ(Plain(server.requests.back().params[0].value), "QM BROKER1");
  EXPECT_EQ(server.requests.back().params[0].type, '0');
  // The context broker leaves without closing the connection or touching this one's call.
  EXPECT_EQ(server.farewells, 0);
  EXPECT_EQ(process.connections.Count(), 1);
  EXPECT_EQ(b->RemoteProcedure(), "KEEP");
  EXPECT_EQ(b->Param()[0].Value, "mine");
}

TEST_F(RPCBrokerTest, KeepAliveCallsImHereAndRestoresTheCallSettings) {
  auto b = Make();
  b->SetConnected(true);
  b->SetClearParameters(false);
  b->SetRemoteProcedure("MQR LISTER");
  b->SetRpcVersion("2");
  b->Param()[0].Kind = pkList;
  b->Param()[0].Mult.Add("FILE", "200");
  const size_t before = server.requests.size();
  timers.Advance(81000);
  ASSERT_EQ(server.requests.size(), before + 1);
  EXPECT_EQ(server.requests.back().procedure, "NQP IM HERE");
  EXPECT_EQ(server.requests.back().version, "1.106");
  EXPECT_TRUE(server.requests.back().params.empty());
  EXPECT_FALSE(b->ClearParameters());
  EXPECT_EQ(b->RemoteProcedure(), "MQR LISTER");
  EXPECT_EQ(b->RpcVersion(), "2");
  EXPECT_EQ(b->Param()[0].Mult.Values("FILE"), "200");
  EXPECT_TRUE(b->KeepAliveTimer().Enabled());
}

TEST_F(RPCBrokerTest, TheBrokerInfoSetsTheKeepAliveInterval) {
  for (const auto& [info, interval] : std::vector<std::pair<std::string, uint32_t>>{
           {"14", 81000}, {"180", 81000}, {"600", 270000}, {"", 81000}}) {
    server.On("NQP GET BROKER INFO", info);
    auto b = Make();
    b->SetConnected(true);
    EXPECT_EQ(b->KeepAliveTimer().Interval(), interval) << info;
  }
  server.On("NQP GET BROKER INFO",
            "\x18"
            "down");
  auto failing = Make();
  failing->SetConnected(true);
  EXPECT_TRUE(failing->Connected());
  EXPECT_EQ(ui.messages.back(), "A problem was encountered getting Broker information.");

  failing.reset();

  server.On("NQP GET BROKER INFO", "soon");
  auto broken = Make();
  EXPECT_THROW(broken->SetConnected(true), base::EConvertError);
  EXPECT_FALSE(broken->Connected());
  EXPECT_TRUE(process.connections.Empty());
  EXPECT_EQ(process.transport.OpenConnections(), 0);
}

TEST_F(RPCBrokerTest, AFailedConnectLeavesTheBrokerDisconnected) {
  auto b = Make();
  net.Fail("Connect", 10061);
  try {
    b->SetConnected(true);
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Action(), "connect");
    EXPECT_EQ(e.ErrorText(), "WSAECONNREFUSED");
  }
  EXPECT_FALSE(b->Connected());
  EXPECT_EQ(b->Socket(), 0);
  EXPECT_TRUE(process.connections.Empty());

  // A refused sign-on closes the connection with the farewell.
  server.On("ZDS SIGNON SETUP", "KESTRO\r\nVOL\r\nUCI\r\n9200\r\n\r\n0");
  views.attempts = {{"", "", true}};
  try {
    b->SetConnected(true);
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Code(), 20004);
  }
  EXPECT_EQ(server.farewells, 1);
  EXPECT_FALSE(b->Connected());
  EXPECT_FALSE(b->KeepAliveTimer().Enabled());
  EXPECT_TRUE(process.connections.Empty());
}

TEST_F(RPCBrokerTest, SettingConnectedWhileLoadingDoesNothing) {
  auto b = Make();
  b->Loading = true;
  b->SetConnected(true);
  EXPECT_FALSE(b->Connected());
  EXPECT_EQ(server.connects, 0);
}

TEST_F(RPCBrokerTest, DestroyingAConnectedBrokerDisconnects) {
  Make()->SetConnected(true);
  EXPECT_EQ(server.farewells, 1);
  EXPECT_TRUE(process.connections.Empty());
}

}  // namespace
}  // namespace broker
