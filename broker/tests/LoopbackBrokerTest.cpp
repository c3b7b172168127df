// The broker over real sockets on 127.0.0.1, against a tiny peer in the test.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "base/Piece.h"
#include "broker/RPCBroker.h"
#include "broker/tests/FakeViews.h"
#include "broker/tests/LoopbackPeer.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeRegistry.h"
#include "platform/fake/FakeTimer.h"
#include "platform/posix/PosixNet.h"

namespace broker {
namespace {

using testing::DecodedRequest;
using testing::LoopbackPeer;

std::string Echo(const DecodedRequest& r) {
  if (r.procedure == "SLOW") std::this_thread::sleep_for(std::chrono::milliseconds(400));
  std::string text = r.procedure;
  for (const auto& p : r.params) {
    text += "\r\n" + p.value;
    for (const auto& [s, v] : p.pairs) text += "\r\n" + s + "=" + v;
  }
  return text;
}

class LoopbackBrokerTest : public ::testing::Test {
 protected:
  platform::posix::PosixNet net;
  platform::fake::FakeRegistry registry;
  platform::fake::FakeProcesses processes;
  platform::fake::FakeTimerFactory timers;
  testing::FakeUi ui;
  testing::FakeViews views;
  BrokerProcess process{BrokerPorts{net, registry, processes, timers, ui, views}};
  LoopbackPeer peer{Echo};
};

TEST_F(LoopbackBrokerTest, ConnectsThroughTheCallBackAndCallsWithLiteralsAndLists) {
  TRPCBroker broker(process);
  broker.SetServer("127.0.0.1");
  broker.ListenerPort = peer.Port();
  broker.SetConnected(true);
  ASSERT_TRUE(broker.Connected());
  // The connect message names the loopback address the listener was bound to.
  EXPECT_EQ(base::Piece(peer.LastConnectMessage(), "^", 2), "127.0.0.1");

  broker.SetRemoteProcedure("ECHO");
  broker.Param()[0].Value = "ABC";
  broker.Param()[0].Kind = pkLiteral;
  broker.Param()[1].Kind = pkList;
  broker.Param()[1].Mult.Add("\"FILE\"", "200");
  broker.Param()[1].Mult.Add("EMPTY", "");
  broker.Call();
  EXPECT_EQ(broker.Results.ToVector(),
            (std::vector<std::string>{"ECHO", "ABC", ".x", "\"FILE\"=200", "EMPTY=\x01"}));

  broker.SetConnected(false);
  for (int i = 0; i < 100 && peer.Farewells() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(peer.Farewells(), 1);
}

TEST_F(LoopbackBrokerTest, ARefusedConnectReportsTheWinsockCode) {
  LoopbackPeer* gone = new LoopbackPeer(Echo);
  const int port = gone->Port();
  delete gone;
  TRPCBroker broker(process);
  broker.SetServer("127.0.0.1");
  broker.ListenerPort = port;
  try {
    broker.SetConnected(true);
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Action(), "connect");
    EXPECT_EQ(e.Code(), 10061);
    EXPECT_EQ(e.ErrorText(), "WSAECONNREFUSED");
  }
  EXPECT_FALSE(broker.Connected());
}

TEST_F(LoopbackBrokerTest, ASlowReplyIsCancelledAndNeverTakenForALaterOne) {
  Transport& transport = process.transport;
  const SocketHandle s = transport.OpenConnection(false, "127.0.0.1", peer.Port(), 0);
  try {
    transport.SendRequest(s, "SLOW", "0", 0, nullptr);
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Code(), 10004);
  }
  // Until the late reply has been dropped whole, later calls fail as interrupted too.
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (answer.empty() && std::chrono::steady_clock::now() < deadline) {
    try {
      answer = transport.SendRequest(s, "FAST", "0", 30, nullptr).text;
    } catch (const EBrokerError& e) {
      ASSERT_EQ(e.Code(), 10004);
    }
  }
  EXPECT_EQ(answer, "FAST");
  transport.CloseConnection(s);
}

TEST(WinsockCodeOfErrno, SystemErrorsReadAsWinsockCodes) {
  using platform::posix::WinsockCodeOfErrno;
  struct Case {
    int error;
    int code;
  };
  for (const Case& c : {Case{ECONNRESET, 10054}, Case{ECONNREFUSED, 10061}, Case{ENETDOWN, 10050},
                        Case{ENETUNREACH, 10051}, Case{ECONNABORTED, 10053}, Case{ENOTCONN, 10057},
                        Case{ESHUTDOWN, 10058}, Case{EPIPE, 10054}, Case{ETIMEDOUT, 10060},
                        Case{EHOSTUNREACH, 10065}, Case{EADDRINUSE, 10048}, Case{EINTR, 10004},
                        Case{ENOTSOCK, 10038}}) {
    EXPECT_EQ(WinsockCodeOfErrno(c.error), c.code) << c.error;
  }
}

}  // namespace
}  // namespace broker
