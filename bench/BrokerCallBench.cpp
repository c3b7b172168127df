// One small broker call on loopback against the same exchange done with plain sockets: the
// peer does the same work for both (reads the message, decodes it, answers one line).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "broker/ParamEncoding.h"
#include "broker/RPCBroker.h"
#include "broker/WireFormat.h"
#include "broker/tests/LoopbackPeer.h"
#include "broker/tests/RealNetPorts.h"

namespace {

using broker::testing::DecodedRequest;

std::string Answer(const DecodedRequest& r) {
  return r.params.empty() ? "" : r.params[0].value;
}

// A plain server: accepts one connection and answers each message as the peer would.
class RawPeer {
 public:
  RawPeer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    listen(listener_, 1);
    socklen_t size = sizeof at;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] {
      const int fd = accept(listener_, nullptr, nullptr);
      std::string message;
      while (broker::testing::ReadMessage(fd, message)) {
        DecodedRequest request;
        broker::testing::DecodeRequest(message, request);
        if (!broker::testing::WriteAll(fd, broker::testing::Framed(Answer(request)))) break;
      }
      close(fd);
    });
  }
  ~RawPeer() {
    thread_.join();
    close(listener_);
  }
  int Port() const { return port_; }

 private:
  int listener_;
  int port_;
  std::thread thread_;
};

std::string SmallRequest() {
  broker::TParams params;
  params[0].Kind = broker::pkLiteral;
  params[0].Value = "ABC";
  return broker::kFrame + broker::RequestMessage("0", "ECHO", broker::EncodeParams(&params));
}

void BM_RawTcpRequestReply(benchmark::State& state) {
  RawPeer peer;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(peer.Port()));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  const std::string request = SmallRequest();
  char buffer[32767];
  for (auto _ : state) {
    broker::testing::WriteAll(fd, request);
    for (;;) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        state.SkipWithError("peer closed");
        break;
      }
      if (buffer[n - 1] == 4) break;
    }
  }
  close(fd);
}
BENCHMARK(BM_RawTcpRequestReply)->UseRealTime();

void BM_BrokerSmallCall(benchmark::State& state) {
  broker::testing::RealNetPorts ports;
  broker::testing::LoopbackPeer peer(Answer);
  broker::TRPCBroker b(ports.process);
  b.SetServer("127.0.0.1");
  b.ListenerPort = peer.Port();
  b.SetConnected(true);
  for (auto _ : state) {
    b.SetRemoteProcedure("ECHO");
    b.Param()[0].Kind = broker::pkLiteral;
    b.Param()[0].Value = "ABC";
    b.Call();
    if (b.Results.Count() != 1) state.SkipWithError("wrong reply");
  }
  b.SetConnected(false);
}
BENCHMARK(BM_BrokerSmallCall)->UseRealTime();

}  // namespace
