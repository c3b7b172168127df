// kestro-sim as a client meets it: a real server process on 127.0.0.1, real sockets, the call
// back, and messages built byte by byte by the test client.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "kestro/testing/ServerProcess.h"
#include "kestro/tests/WireClient.h"

namespace kestro::tests {
namespace {

using kestro::testing::ServerOptions;
using kestro::testing::ServerProcess;

// A connection through the handshake, signed on silently and inside the test context.
void SignOnSilently(WireClient& client, const ServerProcess& server) {
  ASSERT_EQ(client.Open(server.Host(), server.Port()).text, "accept");
  ASSERT_TRUE(client.Connected());
  ASSERT_EQ(client.Call("ZDS SIGNON SETUP").text.substr(0, 11), "KESTRO-SIM\r");
  ASSERT_EQ(client.Call("NQP CREATE CONTEXT", {Literal(Scramble("KX SIM TESTS"))}).text, "1");
}

TEST(ServerProtocol, ServesACallBackConnectionFromHandshakeToFarewell) {
  ServerProcess server;
  WireClient client;
  const WireReply handshake = client.Open(server.Host(), server.Port());
  EXPECT_EQ(handshake.text, "accept");
  EXPECT_EQ(handshake.segment1, "");
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(client.Call("ZDS SIGNON SETUP").text,
            "KESTRO-SIM\r\nSIM\r\nKST\r\n" + std::to_string(server.Port()) + "\r\n0\r\n1");
  EXPECT_EQ(client.Call("NQP GET BROKER INFO").text, "180");
  EXPECT_EQ(client.Call("NQP CREATE CONTEXT", {Literal(Scramble("KX SIM TESTS"))}).text, "1");
  const WireReply echo = client.Call(
      "KXSIM ECHO", {Literal("ABC"), List({{"\"FILE\"", "604"}, {"X", ""}}), Literal("")});
  EXPECT_EQ(echo.text, "0^L^ABC\r\n1^M^\"FILE\"^604\r\n1^M^X^\r\n2^L^");
  EXPECT_EQ(client.Call("KXSIM VERSION", {}, "1.106").text, "1.106");
  EXPECT_EQ(client.Call("NQP IM HERE", {}, "1.106").text, "1");
  EXPECT_EQ(client.Exchange(kFarewell).text, "#BYE#");
  EXPECT_TRUE(client.WaitClosed());
  // One log line per call, with the procedure's name.
  const std::string log = server.Log();
  for (const char* line : {"ZDS SIGNON SETUP", "KXSIM ECHO", "NQP IM HERE", "farewell"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(ServerProtocol, CallsBackToThePeerWhateverAddressTheMessageNames) {
  ServerProcess server;
  // Name another loopback address: nothing listens there, so only a call back to the peer works.
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(server.Port()));
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  const int first = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(first, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
  socklen_t length = sizeof local;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
  ::listen(listener, 1);
  const std::string message = ConnectMessage("127.0.0.2", ntohs(local.sin_port), "ELSEWHERE");
  ASSERT_EQ(::send(first, message.data(), message.size(), 0), static_cast<ssize_t>(message.size()));
  EXPECT_EQ(ReadReply(first, 10000).text, "accept");
  sockaddr_in peer{};
  length = sizeof peer;
  const int call = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
  ASSERT_GE(call, 0);
  char address[INET_ADDRSTRLEN];
  ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
  EXPECT_STREQ(address, "127.0.0.1");
  const std::string request = RequestMessage("NQP IM HERE", {});
  ::send(call, request.data(), request.size(), 0);
  EXPECT_EQ(ReadReply(call, 10000).text, "1");
  for (int fd : {first, listener, call}) ::close(fd);
}

TEST(ServerProtocol, RefusesCallsBeforeSignOnAndOutsideTheContext) {
  ServerOptions options;
  options.autoSignOn = false;
  ServerProcess server(options);
  WireClient client;
  ASSERT_EQ(client.Open(server.Host(), server.Port()).text, "accept");
  const std::string setup = client.Call("ZDS SIGNON SETUP").text;
  EXPECT_EQ(setup.substr(setup.size() - 3), "\r\n0");  // line 5: no silent sign-on
  const WireReply early = client.Call("KXSIM ECHO");
  EXPECT_TRUE(early.IsServerError());
  EXPECT_NE(early.text.find("before sign-on"), std::string::npos);
  const std::string codes =
      std::string(testing::kClinician.access) + ";" + testing::kClinician.verify;
  const WireReply signOn = client.Call("ZDS AV CODE", {Literal(Scramble(codes))});
  EXPECT_EQ(signOn.text.substr(0, 4), "1\r\n0");
  EXPECT_TRUE(client.Call("KXSIM ECHO").IsServerError());  // no context selected
  EXPECT_EQ(client.Call("NQP CREATE CONTEXT", {Literal(Scramble("QM BROKER1"))}).text, "1");
  EXPECT_TRUE(client.Call("KXSIM ECHO").IsServerError());  // another context
  // The codes never reach the log, neither plain nor scrambled.
  const std::string log = server.Log();
  EXPECT_NE(log.find("ZDS AV CODE"), std::string::npos);
  EXPECT_EQ(log.find(testing::kClinician.access), std::string::npos) << log;
  EXPECT_EQ(log.find(testing::kClinician.verify), std::string::npos) << log;
}

TEST(ServerProtocol, MalformedRequestsGetAServerErrorAndBrokenFramesEndTheConnection) {
  ServerProcess server({true, {}, {}, {"--message-timeout", "300"}});
  WireClient client;
  SignOnSilently(client, server);
  // Well framed, wrong inside: an error reply, and the connection goes on.
  std::string wrongHeader = RequestMessage("NQP IM HERE", {});
  wrongHeader.replace(wrongHeader.find("NQP;"), 4, "XQP;");
  const WireReply error = client.Exchange(wrongHeader);
  EXPECT_TRUE(error.IsServerError());
  EXPECT_EQ(error.text, "\x18request header wrong");
  EXPECT_EQ(client.Call("NQP IM HERE").text, "1");
  // A frame that never completes: an error reply after the message time-out, then closed.
  client.SendRaw(
      "{NQP}99999|\x01"
      "0");
  const WireReply incomplete = client.Read();
  EXPECT_EQ(incomplete.text, "\x18message incomplete");
  EXPECT_TRUE(client.WaitClosed());

  WireClient other;
  SignOnSilently(other, server);
  EXPECT_EQ(other.Exchange("{XYZ}00000").text, "\x18message frame wrong");
  EXPECT_TRUE(other.WaitClosed());
  // The server is still there for the next client.
  WireClient third;
  SignOnSilently(third, server);
}

TEST(ServerProtocol, FaultsOfTheHandshake) {
  ServerProcess server;
  const struct {
    const char* rule;
    std::string text;
    bool closed;
  } cases[] = {
      {"handshake: times 1 reply (connection lost)", "(connection lost)", false},
      {"handshake: times 1 reply nope", "nope", false},
      {"handshake: times 1 server-error busy",
       "\x18"
       "busy",
       false},
      {"handshake: times 1 close", "", true},
      {"handshake: times 1 reset", "", true},
      {"handshake: times 1 close-mid-reply", std::string("\0\0acc", 5), true},
      {"handshake: times 1 delay 200", "accept", false},
      {"handshake: times 1 no-callback", "accept", false},
  };
  for (const auto& c : cases) {
    server.SetFaults({c.rule});
    WireClient client;
    const bool noCallback = std::string(c.rule).find("no-callback") != std::string::npos;
    // Proving that no call back comes needs a bounded wait; every other case waits generously.
    const WireReply reply = client.Open(server.Host(), server.Port(), noCallback ? 1500 : 10000);
    EXPECT_EQ(reply.text, c.text) << c.rule;
    EXPECT_EQ(reply.closed, c.closed) << c.rule;
    EXPECT_EQ(client.Connected(), c.text == "accept" && !noCallback) << c.rule;
    // Used up: the next handshake is normal.
    WireClient next;
    EXPECT_EQ(next.Open(server.Host(), server.Port()).text, "accept") << c.rule;
  }
}

TEST(ServerProtocol, FaultsOfAProcedure) {
  ServerProcess server;
  WireClient client;
  SignOnSilently(client, server);
  server.SetFaults({"KXSIM ECHO: times 1 server-error Out of cheese",
                    "NQP IM HERE: times 1 segment1 Read this", "KXSIM VERSION: times 1 reply A\\nB",
                    "NQP GET BROKER INFO: times 1 delay 200"});
  EXPECT_EQ(client.Call("KXSIM ECHO", {Literal("x")}).text, "\x18Out of cheese");
  EXPECT_EQ(client.Call("KXSIM ECHO", {Literal("x")}).text, "0^L^x");
  const WireReply noted = client.Call("NQP IM HERE");
  EXPECT_EQ(noted.segment1, "Read this");
  EXPECT_EQ(noted.text, "1");
  EXPECT_EQ(client.Call("KXSIM VERSION").text, "A\r\nB");
  EXPECT_EQ(client.Call("NQP GET BROKER INFO").text, "180");

  server.SetFaults({"KXSIM ECHO: close-mid-reply"});
  const WireReply cut = client.Call("KXSIM ECHO", {Literal("abc")});
  EXPECT_TRUE(cut.closed);
  EXPECT_EQ(cut.text, std::string("\0\0"
                                  "0^L^abc",
                                  9));
  server.SetFaults({"NQP IM HERE: close"});
  WireClient second;
  SignOnSilently(second, server);
  const WireReply none = second.Call("NQP IM HERE");
  EXPECT_TRUE(none.closed);
  EXPECT_EQ(none.text, "");
  EXPECT_FALSE(none.reset);
  server.SetFaults({"NQP IM HERE: reset"});
  WireClient third;
  SignOnSilently(third, server);
  EXPECT_TRUE(third.Call("NQP IM HERE").reset);
  EXPECT_NE(server.Log().find("fault: close"), std::string::npos);
}

TEST(ServerProtocol, ServesConnectionsSideBySideAndClosesIdleOnes) {
  ServerProcess server({true, {}, {}, {"--idle-timeout", "1"}});
  std::vector<std::thread> threads;
  std::vector<std::string> results(4);
  for (size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] {
      WireClient client;
      if (client.Open(server.Host(), server.Port()).text != "accept") return;
      client.Call("ZDS SIGNON SETUP");
      client.Call("NQP CREATE CONTEXT", {Literal(Scramble("KX SIM TESTS"))});
      results[i] = client.Call("KXSIM ECHO", {Literal(std::to_string(i))}).text;
      client.Exchange(kFarewell);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], "0^L^" + std::to_string(i));
  WireClient idle;
  SignOnSilently(idle, server);
  EXPECT_TRUE(idle.WaitClosed(15000));
  EXPECT_NE(server.Log().find("idle time-out"), std::string::npos);
}

TEST(ServerProtocol, BulkRepliesArriveWhole) {
  ServerProcess server;
  WireClient client;
  SignOnSilently(client, server);
  const WireReply big = client.Call("KXSIM BULK", {Literal("1000000")});
  EXPECT_FALSE(big.closed);
  EXPECT_EQ(big.text.size(), 1000000u);
  EXPECT_EQ(big.text.substr(78, 2), "\r\n");
}

TEST(ServerProtocol, GarbageFromClientsLeavesTheServerServing) {
  ServerProcess server({true, {}, {}, {"--message-timeout", "300"}});
  // Deterministic junk: valid frames with random insides, random frames, and cut messages.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<char>((seed >> 16) & 0xff);
  };
  for (int round = 0; round < 20; ++round) {
    WireClient client;
    SignOnSilently(client, server);
    std::string junk(static_cast<size_t>(round * 37 % 300), '\0');
    for (char& c : junk) c = next();
    const std::string framed = "{NQP}" + std::string(5 - std::to_string(junk.size()).size(), '0') +
                               std::to_string(junk.size()) + junk;
    const WireReply reply = client.Exchange(round % 2 == 0 ? framed : junk.substr(0, 20) + framed);
    EXPECT_TRUE(reply.closed || reply.IsServerError()) << round;
  }
  // Junk instead of a connect message on the listener.
  for (int round = 0; round < 5; ++round) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(server.Port()));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    const std::string request = round % 2 ? RequestMessage("NQP IM HERE", {}) : "{NQP}00003abc";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(ReadReply(fd, 10000).IsServerError()) << round;
    ::close(fd);
  }
  WireClient last;
  SignOnSilently(last, server);
  EXPECT_EQ(last.Call("KXSIM ECHO", {Literal("still here")}).text, "0^L^still here");
}

}  // namespace
}  // namespace kestro::tests
