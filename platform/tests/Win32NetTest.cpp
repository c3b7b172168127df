#include "platform/win32/Win32Net.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/MessageWait.h"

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

// A window of the test's thread that counts the messages it handles and whether they came
// while a wait was under way.
struct CountingWindow {
  static LRESULT CALLBACK Procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP) {
      ++handled;
      if (InMessageWait()) ++handledInWait;
      return 42;
    }
    return DefWindowProcA(w, m, wp, lp);
  }
  CountingWindow() {
    WNDCLASSA c{};
    c.lpfnWndProc = &Procedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "Win32NetTestCounting";
    RegisterClassA(&c);
    window = CreateWindowA(c.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           c.hInstance, nullptr);
  }
  ~CountingWindow() { DestroyWindow(window); }
  HWND window;
  static inline int handled = 0;
  static inline int handledInWait = 0;
};

TEST_F(Win32NetTest, WaitingForAReplyKeepsTheThreadsWindowsAnswering) {
  CountingWindow counting;
  uint16_t port = 0;
  const SocketHandle listener = Listen(port);
  const SocketHandle client = net.Socket();
  ASSERT_TRUE(net.Connect(client, "127.0.0.1", port, 5000));
  // Another program asks the window something while the receive waits, and sends only once it
  // has had each answer: a wait that handled no messages would leave the questions unanswered
  // until their time limit.
  std::atomic<int> answered{0};
  std::thread other([&] {
    for (int i = 0; i < 3; ++i) {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutA(counting.window, WM_APP, 0, 0, SMTO_NORMAL, 2000, &result) &&
          result == 42)
        ++answered;
    }
    net.Send(client, "late", 4, 5000);
  });
  const SocketHandle server = net.Accept(listener, 10000);
  ASSERT_NE(server, kInvalidSocket);
  char buffer[8] = {};
  EXPECT_EQ(net.Recv(server, buffer, sizeof buffer, 10000), 4);
  other.join();
  EXPECT_EQ(std::string(buffer, 4), "late");
  EXPECT_EQ(answered.load(), 3);
  EXPECT_EQ(CountingWindow::handledInWait, 3);
  EXPECT_FALSE(InMessageWait());
  // The socket is an ordinary blocking one again after its waits.
  ASSERT_TRUE(net.Send(client, "x", 1, 5000));
  EXPECT_EQ(net.Recv(server, buffer, sizeof buffer, 5000), 1);
  net.Close(server);
  net.Close(client);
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
