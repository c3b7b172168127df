// The broker against a real kestro-sim on 127.0.0.1: the call back, sign-on, contexts, calls,
// shared connections, keep-alive, farewell, and what each injected fault leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "broker/RPCBroker.h"
#include "broker/tests/RealNetPorts.h"
#include "kestro/testing/ServerProcess.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeRegistry.h"
#include "platform/fake/FakeTimer.h"
#include "platform/posix/PosixNet.h"

namespace broker {
namespace {

using kestro::testing::ServerOptions;
using kestro::testing::ServerProcess;
using testing::FakeViews;

class KestroSimBrokerTest : public ::testing::Test, protected testing::RealNetPorts {
 protected:
  explicit KestroSimBrokerTest(ServerOptions options = {}) : server(std::move(options)) {}

  std::unique_ptr<TRPCBroker> Broker() {
    auto b = std::make_unique<TRPCBroker>(process, "RPCBroker1");
    b->SetServer(server.Host());
    b->ListenerPort = server.Port();
    return b;
  }
  // A connected broker inside the test context.
  std::unique_ptr<TRPCBroker> InTestContext() {
    auto b = Broker();
    b->SetConnected(true);
    EXPECT_TRUE(b->CreateContext("KX SIM TESTS"));
    return b;
  }
  static void Literal(TRPCBroker& b, int place, const std::string& value) {
    b.Param()[place].Value = value;
    b.Param()[place].Kind = pkLiteral;
  }
  std::string Echo(TRPCBroker& b, const std::string& value) {
    b.SetRemoteProcedure("KXSIM ECHO");
    Literal(b, 0, value);
    return b.CallForText();
  }
  EBrokerError CallFails(TRPCBroker& b, const std::string& procedure) {
    b.SetRemoteProcedure(procedure);
    try {
      b.Call();
    } catch (const EBrokerError& e) {
      return e;
    }
    ADD_FAILURE() << procedure << " did not fail";
    return MakeBrokerError("", 0);
  }
  EBrokerError ConnectFails(TRPCBroker& b) {
    try {
      b.SetConnected(true);
    } catch (const EBrokerError& e) {
      return e;
    }
    ADD_FAILURE() << "connect did not fail";
    return MakeBrokerError("", 0);
  }
  // The server logs after it has answered: wait (generously) for the lines to appear.
  bool LogReaches(const std::string& text, size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (LogCount(text) < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return LogCount(text) == count;
  }
  size_t LogCount(const std::string& text) const {
    const std::string log = server.Log();
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  ServerProcess server;
};

TEST_F(KestroSimBrokerTest, SignsOnSilentlySelectsContextsAndCalls) {
  auto b = Broker();
  b->SetConnected(true);
  EXPECT_TRUE(b->Connected());
  EXPECT_EQ(views.signOnWindowsShown, 0);
  EXPECT_EQ(b->KeepAliveTimer().Interval(), 81000u);  // the server's 180 s idle time-out
  EXPECT_TRUE(LogReaches("] connected 127.0.0.1:", 1)) << server.Log();

  EXPECT_TRUE(b->CreateContext("KX SIM TESTS"));
  EXPECT_FALSE(b->CreateContext("NO SUCH OPTION"));
  EXPECT_TRUE(b->CreateContext("KX SIM TESTS"));

  b->SetRemoteProcedure("KXSIM ECHO");
  Literal(*b, 0, "ABC");
  b->Param()[1].Kind = pkList;
  b->Param()[1].Mult.Add("\"FILE\"", "604");
  b->Param()[1].Mult.Add("EMPTY", "");
  Literal(*b, 2, "");
  b->Call();
  EXPECT_EQ(b->Results.ToVector(),
            (std::vector<std::string>{"0^L^ABC", "1^M^\"FILE\"^604", "1^M^EMPTY^", "2^L^"}));

  b->SetRemoteProcedure("KXSIM VERSION");
  b->SetRpcVersion("1.106");
  EXPECT_EQ(b->CallForText(), "1.106");

  b->SetConnected(false);
  EXPECT_EQ(b->Socket(), 0);
  EXPECT_TRUE(LogReaches("farewell", 1)) << server.Log();
}

TEST_F(KestroSimBrokerTest, OutsideTheContextTheServerRefuses) {
  auto b = Broker();
  const EBrokerError e = CallFails(*b, "KXSIM ECHO");
  EXPECT_EQ(e.Code(), 20002);
  EXPECT_TRUE(b->Connected()) << "a server error keeps the connection";
}

TEST_F(KestroSimBrokerTest, BrokersShareOneConnection) {
  auto first = InTestContext();
  auto second = Broker();
  second->SetConnected(true);
  EXPECT_EQ(second->Socket(), first->Socket());
  EXPECT_EQ(Echo(*second, "2"), "0^L^2");
  second->SetConnected(false);
  EXPECT_EQ(Echo(*first, "1"), "0^L^1");
  EXPECT_EQ(LogCount("] connected 127.0.0.1:"), 1u);
  EXPECT_EQ(LogCount("farewell"), 0u);
}

TEST_F(KestroSimBrokerTest, TheKeepAliveTickSaysImHereAndKeepsTheCall) {
  auto b = InTestContext();
  b->SetRemoteProcedure("KXSIM ECHO");
  Literal(*b, 0, "kept");
  timers.Advance(81000);
  EXPECT_TRUE(LogReaches("NQP IM HERE", 1)) << server.Log();
  EXPECT_EQ(b->CallForText(), "0^L^kept");
}

TEST_F(KestroSimBrokerTest, LostConnectionsDisconnectAndTheNextCallReconnects) {
  auto b = InTestContext();
  for (const char* fault : {"close", "reset", "close-mid-reply"}) {
    SCOPED_TRACE(fault);
    server.SetFaults({std::string("KXSIM ECHO: times 1 ") + fault});
    b->SetRemoteProcedure("KXSIM ECHO");
    Literal(*b, 0, "x");
    try {
      b->Call();
      ADD_FAILURE();
    } catch (const EBrokerError& e) {
      EXPECT_TRUE(e.Action() == "connection lost" || IsConnectionError(e.Code())) << e.Message();
    }
    EXPECT_FALSE(b->Connected());
    EXPECT_EQ(b->Socket(), 0);
    server.SetFaults({});
    b->SetConnected(true);
    ASSERT_TRUE(b->CreateContext("KX SIM TESTS"));
    EXPECT_EQ(Echo(*b, "again"), "0^L^again");
  }
  EXPECT_TRUE(LogReaches("] connected 127.0.0.1:", 4)) << server.Log();
}

TEST_F(KestroSimBrokerTest, ServerErrorsRepliesAndSegmentsKeepTheConnection) {
  auto b = InTestContext();
  server.SetFaults({"KXSIM ECHO: times 1 server-error Out of service"});
  const EBrokerError e = CallFails(*b, "KXSIM ECHO");
  EXPECT_EQ(e.Message(),
            "Error encountered.\nFunction was: Out of service\nError was: M Error - Use ^ZDER");
  EXPECT_TRUE(b->Connected());

  server.SetFaults({"KXSIM ECHO: times 1 reply first\\nsecond"});
  b->SetRemoteProcedure("KXSIM ECHO");
  b->Call();
  EXPECT_EQ(b->Results.ToVector(), (std::vector<std::string>{"first", "second"}));

  server.SetFaults({"KXSIM ECHO: times 1 segment1 System going down at noon"});
  EXPECT_EQ(Echo(*b, "s"), "0^L^s");
  EXPECT_EQ(ui.messages.back(), "System going down at noon");
}

TEST_F(KestroSimBrokerTest, ALateReplyTimesOutAndIsDroppedBeforeTheNextAnswer) {
  auto b = InTestContext();
  server.SetFaults({"KXSIM ECHO: times 1 delay 31000"});
  const auto start = std::chrono::steady_clock::now();
  b->SetRemoteProcedure("KXSIM ECHO");
  Literal(*b, 0, "late");
  try {
    b->Call();
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Code(), 10004);
    EXPECT_EQ(e.ErrorText(), "WSAEINTR");
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(29));
  EXPECT_TRUE(b->Connected());
  EXPECT_TRUE(process.transport.Interrupted(b->Socket()));
  // Until the late reply is in and dropped, calls fail as interrupted; then the answer is this
  // call's own.
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (answer.empty() && std::chrono::steady_clock::now() < deadline) {
    try {
      answer = Echo(*b, "fresh");
    } catch (const EBrokerError& e) {
      ASSERT_EQ(e.Code(), 10004);
    }
  }
  EXPECT_EQ(answer, "0^L^fresh");
}

TEST_F(KestroSimBrokerTest, HandshakeFaults) {
  struct Case {
    const char* rule;
    const char* action;
    int code;
  };
  for (const Case& c :
       {Case{"handshake: times 1 reply busy", "NetCall", 20002},
        Case{"handshake: times 1 server-error Closed for backup", "Closed for backup", 20002},
        Case{"handshake: times 1 close", "connection lost", 0},
        Case{"handshake: times 1 close-mid-reply", "connection lost", 0},
        Case{"handshake: times 1 reply (connection lost)", "", 20004}}) {
    SCOPED_TRACE(c.rule);
    server.SetFaults({c.rule});
    auto b = Broker();
    const EBrokerError e = ConnectFails(*b);
    EXPECT_EQ(e.Action(), c.action) << e.Message();
    if (c.code != 0) {
      EXPECT_EQ(e.Code(), c.code);
    }
    EXPECT_FALSE(b->Connected());
    EXPECT_TRUE(process.connections.Empty());
    // The next connect goes through.
    server.SetFaults({});
    b->SetConnected(true);
    EXPECT_TRUE(b->Connected());
  }

  server.SetFaults({"handshake: times 1 delay 300"});
  auto slow = Broker();
  slow->SetConnected(true);
  EXPECT_TRUE(slow->Connected());
}

TEST_F(KestroSimBrokerTest, AHandshakeWithoutCallBackTimesOutInAccept) {
  server.SetFaults({"handshake: times 1 no-callback"});
  auto b = Broker();
  const EBrokerError e = ConnectFails(*b);
  EXPECT_EQ(e.Action(), "accept");
  EXPECT_EQ(e.Code(), 10004);
  EXPECT_FALSE(b->Connected());
  b->SetConnected(true);
  EXPECT_TRUE(b->Connected());
}

class InteractiveSignOnTest : public KestroSimBrokerTest {
 protected:
  InteractiveSignOnTest() : KestroSimBrokerTest(ServerOptions{false, {}, {}, {}}) {}
};

TEST_F(InteractiveSignOnTest, WrongCodesThenRightOnesSignOn) {
  views.attempts = {{"NOBODY", "WRONG"},
                    {kestro::testing::kClinician.access, kestro::testing::kClinician.verify}};
  auto b = Broker();
  b->SetConnected(true);
  EXPECT_EQ(views.signOnWindowsShown, 1);
  EXPECT_FALSE(views.intro.empty());
  EXPECT_EQ(views.codeClears, 1);
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_TRUE(b->CreateContext("QM BROKER1"));
}

TEST_F(InteractiveSignOnTest, ALockedUserIsRefused) {
  views.attempts = {{kestro::testing::kLocked.access, kestro::testing::kLocked.verify}};
  auto b = Broker();
  const EBrokerError e = ConnectFails(*b);
  EXPECT_EQ(e.Code(), 20004);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(LogReaches("farewell", 1)) << server.Log();
}

TEST_F(InteractiveSignOnTest, AForcedVerifyChangeThenSignsOn) {
  views.attempts = {{kestro::testing::kNewCode.access, kestro::testing::kNewCode.verify}};
  views.changeSteps = {{"SHORT1", "SHORT1", FakeViews::Press::Ok},
                       {"FRESHCODE42", "FRESHCODE42", FakeViews::Press::Ok}};
  auto b = Broker();
  b->SetConnected(true);
  EXPECT_EQ(ui.warnings.at(0), "You must change your VERIFY CODE at this time.");
  EXPECT_EQ(ui.messages.back(), "Your VERIFY CODE has been changed");
  EXPECT_TRUE(b->CreateContext("QM BROKER1"));
}

TEST_F(InteractiveSignOnTest, ADivisionIsChosenAndSet) {
  views.attempts = {{kestro::testing::kDivisions.access, kestro::testing::kDivisions.verify}};
  views.divisionSteps = {{1, false}};
  auto b = Broker();
  b->SetConnected(true);
  EXPECT_EQ(views.divisionItems.size(), 2u);
  EXPECT_EQ(process.chosenDivision, views.divisionItems[1]);
  EXPECT_TRUE(LogReaches("ZDS DIVISION SET", 1)) << server.Log();

  // Cancel in the division window ends the sign-on.
  auto other = Broker();
  other->ListenerPort = server.Port();
  b.reset();
  views.divisionSteps = {{0, true}};
  EXPECT_EQ(ConnectFails(*other).Code(), 20004);
}

}  // namespace
}  // namespace broker
