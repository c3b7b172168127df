#include "broker/Transport.h"

#include <gtest/gtest.h>

#include "broker/WireFormat.h"
#include "broker/tests/FakeServer.h"
#include "broker/tests/FakeViews.h"
#include "platform/fake/FakeNet.h"

namespace broker {
namespace {

using namespace std::string_literals;
using platform::fake::FakeNet;
using testing::FakeServer;
using testing::FakeUi;
using testing::Framed;

class TransportTest : public ::testing::Test {
 protected:
  TransportTest() {
    net.hostsByName["KESTRO"] = {"kestro.example", "192.0.2.1"};
    server.On("ZDS INTRO MSG", "Welcome");
  }
  SocketHandle Open(bool debug = false, int limit = 30) {
    return transport.OpenConnection(debug, "KESTRO", 9200, limit);
  }
  EBrokerError OpenFails() {
    try {
      Open();
    } catch (const EBrokerError& e) {
      return e;
    }
    ADD_FAILURE() << "the connect did not fail";
    return MakeBrokerError("", 0);
  }
  int OpenSockets() const {
    int open = 0;
    for (const auto& [handle, s] : net.sockets) open += s.open ? 1 : 0;
    return open;
  }

  FakeNet net;
  FakeUi ui;
  FakeServer server{net};
  Transport transport{net, ui};
};

TEST_F(TransportTest, TheHandshakeCallsBackOnTheListenersAddress) {
  // The host name stands for one address, the call socket goes out from another.
  net.localAddress = "10.0.0.5";
  const SocketHandle call = Open();
  const SocketHandle first = 100, listener = 101;
  EXPECT_EQ(net.At(first).remoteAddress, "192.0.2.1");
  EXPECT_EQ(net.At(first).remotePort, 9200);
  EXPECT_EQ(net.At(first).sent, kFrame + ConnectMessage("10.0.0.5", 1234, "WS1.example"));
  EXPECT_EQ(net.At(listener).localAddress, "10.0.0.5");
  EXPECT_TRUE(net.At(listener).listening);
  for (const SocketHandle closed : {first, listener}) {
    EXPECT_TRUE(net.At(closed).lingerZero);
    EXPECT_FALSE(net.At(closed).open);
  }
  EXPECT_EQ(call, 102);
  EXPECT_TRUE(net.At(call).open);
  EXPECT_TRUE(transport.ConnectionOpen(call));
  EXPECT_FALSE(ui.busy);
  EXPECT_EQ(transport.SendRequest(call, "ZDS INTRO MSG", "0", 30, nullptr).text, "Welcome");
}

TEST_F(TransportTest, ADottedServerIsLookedUpByAddress) {
  transport.OpenConnection(false, "127.0.0.1", 9200, 30);
  EXPECT_EQ(net.At(100).remoteAddress, "127.0.0.1");
  EXPECT_EQ(std::count(net.calls.begin(), net.calls.end(), "LookUpAddress"), 1);
}

TEST_F(TransportTest, EveryFailedStepRaisesItsActionAndGivesBackWhatItTook) {
  struct Case {
    const char* operation;
    int skip;
    const char* action;
  };
  for (const Case& c :
       {Case{"Startup", 0, "WSAStartup"}, Case{"LocalHostName", 0, "gethostname (local)"},
        Case{"LookUpName", 0, "gethostbyname"},
        Case{"LookUpName", 1, "Error Identifying Remote Host KESTRO"}, Case{"Socket", 0, "socket"},
        Case{"Connect", 0, "connect"}, Case{"LocalAddress", 0, "getsockname"},
        Case{"Socket", 1, "socket (listening)"}, Case{"Bind", 0, "bind"},
        Case{"LocalAddress", 1, "getsockname"}, Case{"Listen", 0, "listen"},
        Case{"Send", 0, "send"}, Case{"Recv", 0, "recv"},
        Case{"SetLingerZero", 0, "setsockopt (connect)"}, Case{"Close", 0, "closesocket"},
        Case{"Accept", 0, "accept"}, Case{"SetLingerZero", 1, "setsockopt (connect)"},
        Case{"Close", 1, "closesocket (listening)"}}) {
    SCOPED_TRACE(c.action);
    net.sockets.clear();
    net.startups = net.cleanups = 0;
    net.Fail(c.operation, 10061, c.skip);
    const EBrokerError e = OpenFails();
    EXPECT_EQ(e.Action(), c.action);
    EXPECT_EQ(e.Code(), 10061);
    EXPECT_EQ(e.Message(),
              "Error encountered.\nFunction was: "s + c.action + "\nError was: WSAECONNREFUSED");
    // A socket whose close failed is past help; every other one is closed.
    if (std::string(c.operation) != "Close") {
      EXPECT_EQ(OpenSockets(), 0);
    }
    EXPECT_EQ(net.startups, net.cleanups);
    EXPECT_EQ(transport.OpenConnections(), 0);
    EXPECT_FALSE(ui.busy);
  }
}

TEST_F(TransportTest, AHandshakeAnsweredOtherwiseIsRefusedOrLost) {
  server.handshakeReply = "busy";
  const EBrokerError e = OpenFails();
  EXPECT_EQ(e.Message(),
            "Error encountered.\nFunction was: NetCall\nError was: M Error - Use ^ZDER");
  EXPECT_EQ(e.Code(), 20002);
  EXPECT_EQ(OpenSockets(), 0);

  server.handshakeReply = "(connection lost)";
  const SocketHandle lost = Open();
  EXPECT_FALSE(transport.ConnectionOpen(lost));
  EXPECT_EQ(OpenSockets(), 0);
  EXPECT_EQ(net.startups, net.cleanups);
  try {
    transport.ExchangeMessage(lost, "anything");
    FAIL();
  } catch (const EBrokerError& e2) {
    EXPECT_EQ(e2.Action(), "send");
    EXPECT_EQ(e2.Code(), 10038);
  }
}

TEST_F(TransportTest, ServerErrorsAndLostConnectionsDuringACall) {
  const SocketHandle call = Open();
  server.On("BAD",
            "\x18"
            "ERR");
  try {
    transport.SendRequest(call, "BAD", "0", 30, nullptr);
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Code(), 20002);
    EXPECT_EQ(e.Action(), "ERR");
    EXPECT_EQ(e.Message(), "Error encountered.\nFunction was: ERR\nError was: M Error - Use ^ZDER");
  }
  server.On("GONE", [](const testing::DecodedRequest&) {
    return FakeServer::Answer{"", "", FakeServer::Behaviour::HangUp};
  });
  try {
    transport.SendRequest(call, "GONE", "0", 30, nullptr);
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Action(), "connection lost");
  }
}

TEST_F(TransportTest, SegmentsAreHandedBackWithTheText) {
  const SocketHandle call = Open();
  server.On("HELLO", [](const testing::DecodedRequest&) {
    return FakeServer::Answer{"a\r\nb", "Server going down at 5"};
  });
  const Reply reply = transport.SendRequest(call, "HELLO", "0", 30, nullptr);
  EXPECT_EQ(reply.text, "a\r\nb");
  EXPECT_EQ(reply.segment1, "Server going down at 5");
}

TEST_F(TransportTest, AnExceededTimeLimitInterruptsAndTheLateReplyIsDropped) {
  const SocketHandle call = Open();
  server.On("SLOW", [](const testing::DecodedRequest&) {
    return FakeServer::Answer{"", "", FakeServer::Behaviour::Silent};
  });
  try {
    transport.SendRequest(call, "SLOW", "0", 60, nullptr);
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Code(), 10004);
    EXPECT_EQ(e.ErrorText(), "WSAEINTR");
    EXPECT_EQ(e.Action(), "recv");
  }
  EXPECT_TRUE(transport.Interrupted(call));
  // The waits of that call were limited to about 60 seconds.
  EXPECT_GT(net.waits.back().second, 59000);
  EXPECT_LE(net.waits.back().second, 60000);

  // While the late reply has not come, the next call fails the same way and sends nothing.
  const std::string sent = net.At(call).sent;
  EXPECT_THROW(transport.SendRequest(call, "ZDS INTRO MSG", "0", 30, nullptr), EBrokerError);
  EXPECT_TRUE(transport.Interrupted(call));
  EXPECT_EQ(net.At(call).sent, sent);

  net.Deliver(call, Framed("late answer"));
  const size_t before = net.waits.size();
  EXPECT_EQ(transport.SendRequest(call, "ZDS INTRO MSG", "0", 30, nullptr).text, "Welcome");
  EXPECT_FALSE(transport.Interrupted(call));
  // The late reply was read with the short allowance of a tenth of a second.
  EXPECT_EQ(net.waits[before].first, "Recv");
  EXPECT_LE(net.waits[before].second, 100);
  EXPECT_GT(net.waits[before].second, 50);
}

TEST_F(TransportTest, APipelineIsReadInOrderAndWhatAFailureLeavesIsDroppedNextTime) {
  const SocketHandle call = Open();
  net.OnSend = nullptr;  // the replies below stand for the server's
  net.At(call).sent.clear();
  const size_t sends = std::count(net.calls.begin(), net.calls.end(), "Send");
  transport.SendRequests(call, {"A", "B", "C", "D"}, 30);
  EXPECT_EQ(net.At(call).sent, "{NQP}A{NQP}B{NQP}C{NQP}D");
  EXPECT_EQ(std::count(net.calls.begin(), net.calls.end(), "Send"), sends + 1);
  // Replies cut anywhere and run together.
  const std::string two = Framed("two", "note");
  net.Deliver(call, Framed("one") + two.substr(0, 4));
  net.Deliver(call, two.substr(4) +
                        Framed("\x18"
                               "down") +
                        Framed("four"));
  EXPECT_EQ(transport.NextReply(call).text, "one");
  const Reply second = transport.NextReply(call);
  EXPECT_EQ(second.text, "two");
  EXPECT_EQ(second.segment1, "note");
  try {
    transport.NextReply(call);
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Code(), 20002);
    EXPECT_EQ(e.Action(), "down");
  }
  EXPECT_TRUE(transport.Interrupted(call));  // the fourth reply is still to come off the wire
  net.Deliver(call, Framed("five"));
  EXPECT_EQ(transport.ExchangeMessage(call, "E"), "five");
  EXPECT_FALSE(transport.Interrupted(call));

  // A reply that does not come in time: it and the ones after it are dropped when they come.
  transport.SendRequests(call, {"F", "G", "H"}, 30);
  net.Deliver(call, Framed("six") + std::string("\0\0sev", 5));
  EXPECT_EQ(transport.NextReply(call).text, "six");
  EXPECT_THROW(transport.NextReply(call), EBrokerError);
  EXPECT_TRUE(transport.Interrupted(call));
  net.Deliver(call, "en\4" + Framed("eight") + Framed("nine"));
  EXPECT_EQ(transport.ExchangeMessage(call, "I"), "nine");
  EXPECT_EQ(transport.RepliesOwed(call), 0);
}

TEST_F(TransportTest, TimeLimitsOfZeroAndOfTheDebugMode) {
  SocketHandle call = Open(false, 0);
  transport.SendRequest(call, "ZDS INTRO MSG", "0", 0, nullptr);
  EXPECT_LE(net.waits.back().second, 100);
  EXPECT_GT(net.waits.back().second, 50);
  transport.CloseConnection(call);

  call = Open(true);
  EXPECT_EQ(ui.messages.back(), "Start M job D EN^NQPTCP\r\nAddr = 192.0.2.7\r\nPort = 1234");
  transport.SendRequest(call, "ZDS INTRO MSG", "0", 30, nullptr);
  EXPECT_EQ(net.waits.back().second, -1);
}

TEST_F(TransportTest, CloseSaysFarewellAndReleasesEverything) {
  const SocketHandle call = Open();
  net.At(call).sent.clear();
  transport.CloseConnection(call);
  EXPECT_EQ(net.At(call).sent, "{NQP}0001000005#BYE#");
  EXPECT_TRUE(net.At(call).lingerZero);
  EXPECT_FALSE(net.At(call).open);
  EXPECT_EQ(net.startups, net.cleanups);
  EXPECT_FALSE(transport.ConnectionOpen(call));
  transport.CloseConnection(call);  // nothing more to do
  EXPECT_EQ(server.farewells, 1);

  // A farewell that goes unanswered still closes, and raises nothing.
  const SocketHandle second = Open();
  net.Fail("Recv", 10054);
  EXPECT_NO_THROW(transport.CloseConnection(second));
  EXPECT_FALSE(net.At(second).open);
  EXPECT_EQ(net.startups, net.cleanups);
}

TEST_F(TransportTest, ACodeOfZeroTakesTheLastSocketError) {
  net.Fail("Socket", 10050);
  net.Socket();
  try {
    transport.RaiseBrokerError("x", 0);
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Code(), 10050);
    EXPECT_EQ(e.ErrorText(), "WSAENETDOWN");
  }
  try {
    transport.RaiseBrokerError("x", -5);
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Code(), 0);
  }
}

}  // namespace
}  // namespace broker
