#include <gtest/gtest.h>

#include "kestro/testing/ServerProcess.h"
#include "kestro/tests/WireClient.h"

namespace kestro::tests {
namespace {

TEST(ServerProtocol, AcceptsCallsBackAndSignsOnSilently) {
  testing::ServerProcess server;
  WireClient client;
  EXPECT_EQ(client.Open(server.Host(), server.Port()).text, "accept");
  ASSERT_TRUE(client.Connected());
  const WireReply setup = client.Call("ZDS SIGNON SETUP");
  EXPECT_EQ(setup.text, "KESTRO-SIM\r\nSIM\r\nKST\r\n" + std::to_string(server.Port()) + "\r\n0\r\n1");
  EXPECT_EQ(client.Call("NQP CREATE CONTEXT", {Literal(Scramble("KX SIM TESTS"))}).text, "1");
  EXPECT_EQ(client.Exchange(kFarewell).text, "#BYE#");
}

}  // namespace
}  // namespace kestro::tests
