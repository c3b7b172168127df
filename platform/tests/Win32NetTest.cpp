#include "platform/win32/Win32Net.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::win32 {
namespace {

class Win32NetTest : public ::testing::Test {
 protected:
  Win32NetTest() { EXPECT_EQ(net.Startup(), 0); }
  ~Win32NetTest() override { net.Cleanup(); }
  // A listener on a free loopback port.
  SocketHandle Listen(uint16_t& port) {
    const SocketHandle s = net.Socket();
    EXPECT_TRUE(net.Bind(s, "127.0.0.1", 0));
    std::string address;
    EXPECT_TRUE(net.LocalAddress(s, address, port));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_TRUE(net.Listen(s, 1));
    return s;
  }
  Win32Net net;
};

TEST_F(Win32NetTest, ALoopbackConnectionCarriesBytesBothWays) {
  uint16_t port = 0;
  const SocketHandle listener = Listen(port);
  const SocketHandle client = net.Socket();
  ASSERT_TRUE(net.Connect(client, "127.0.0.1", port, 5000));
  const SocketHandle server = net.Accept(listener, 5000);
  ASSERT_NE(server, kInvalidSocket);
  ASSERT_TRUE(net.Send(client, "hello", 5, 5000));
  char buffer[16] = {};
  ASSERT_EQ(net.Recv(server, buffer, sizeof buffer, 5000), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");

  // Nothing to read: the time limit runs out with the code of a cancelled call.
  EXPECT_EQ(net.Recv(server, buffer, sizeof buffer, 50), -1);
  EXPECT_EQ(net.LastError(), kErrInterrupted);

  EXPECT_TRUE(net.SetLingerZero(client));
  EXPECT_TRUE(net.Close(client));
  const int n = net.Recv(server, buffer, sizeof buffer, 5000);
  EXPECT_TRUE(n == 0 || (n == -1 && net.LastError() == 10054)) << n << " " << net.LastError();
  net.Close(server);
  net.Close(listener);
}

TEST_F(Win32NetTest, AClosedPortRefusesWith10061) {
  uint16_t port = 0;
  net.Close(Listen(port));
  const SocketHandle client = net.Socket();
  EXPECT_FALSE(net.Connect(client, "127.0.0.1", port, 5000));
  EXPECT_EQ(net.LastError(), 10061);
  net.Close(client);
}

TEST_F(Win32NetTest, HostLookUps) {
  std::string name;
  ASSERT_TRUE(net.LocalHostName(name));
  HostEntry entry;
  EXPECT_TRUE(net.LookUpName(name, entry));
  EXPECT_FALSE(entry.firstAddress.empty());
  EXPECT_TRUE(net.LookUpAddress("127.0.0.1", entry));
  EXPECT_EQ(entry.firstAddress, "127.0.0.1");
  EXPECT_TRUE(IsDottedAddress("127.0.0.1"));
  EXPECT_FALSE(IsDottedAddress("127.0.0.256"));
  EXPECT_FALSE(IsDottedAddress("kestro"));
}

}  // namespace
}  // namespace platform::win32
