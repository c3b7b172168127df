// The whole filing of an interview (216 answers) against kestro-sim on loopback, beside the
// same requests sent as raw round trips on the same signed-on connection: the server does the
// same work for both, so the difference is what the client adds.
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <memory>

#include "broker/RPCBroker.h"
#include "broker/tests/FakeViews.h"
#include "broker/tests/LoopbackPeer.h"
#include "dbaccess/BrokerChannel.h"
#include "kestro/testing/ServerProcess.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeRegistry.h"
#include "platform/fake/FakeTimer.h"
#include "platform/posix/PosixNet.h"
#include "session/PELTOFile.h"
#include "session/fake/FakeSessionDialogs.h"
#include "session/tests/FilingDesk.h"
#include "session/tests/ResultAnswers.h"
#include "testbed/relay/LatencyRelay.h"

namespace {

constexpr const char* kExchange = "C:\\PELTO\\KestroInput.txt";

// Real sockets that keep a copy of every request sent while recording is on.
class RecordingNet : public platform::posix::PosixNet {
 public:
  bool Send(platform::SocketHandle s, const char* data, size_t size, int timeoutMs) override {
    if (recording) sent.emplace_back(data, size);
    return PosixNet::Send(s, data, size, timeoutMs);
  }
  bool recording = false;
  std::vector<std::string> sent;
};

// One server and one signed-on workstation for every benchmark of the run, connected directly
// or through a slow link.
struct Workstation : session::testing::FilingDesk {
  explicit Workstation(int delayMs = 0) {
    if (delayMs > 0)
      relay = std::make_unique<testbed::LatencyRelay>(server.Port(),
                                                      std::chrono::milliseconds(delayMs));
    broker.SetServer(server.Host());
    broker.ListenerPort = relay ? relay->Port() : server.Port();
    broker.SetConnected(true);
    answers = session::testing::Joined(session::testing::ResultLines(server.Host()));
  }
  void FileOnce() {
    files.Put(kExchange, answers);
    File(channel, broker.Server(), broker.PipelineValidation, nullptr);
  }

  kestro::testing::ServerProcess server;
  std::unique_ptr<testbed::LatencyRelay> relay;
  RecordingNet net;
  platform::fake::FakeRegistry registry;
  platform::fake::FakeProcesses processes;
  platform::fake::FakeTimerFactory timers;
  broker::testing::FakeUi ui;
  broker::testing::FakeViews views;
  broker::BrokerProcess process{broker::BrokerPorts{net, registry, processes, timers, ui, views}};
  broker::TRPCBroker broker{process, "RPCBroker1"};
  dbaccess::BrokerChannel channel{broker};
  std::string answers;
};

// Destroyed at exit, which stops the server.
Workstation& Shared() {
  static Workstation w;
  return w;
}

// Files the interview at every iteration, validations sent at once when the argument is 1.
void FileEveryIteration(benchmark::State& state, Workstation& w) {
  w.broker.PipelineValidation = state.range(0) != 0;
  for (auto _ : state) {
    w.FileOnce();
    if (w.files.Exists(kExchange) || !w.dialogs.shown.empty()) {
      state.SkipWithError("the filing did not go through");
      break;
    }
  }
  w.broker.PipelineValidation = false;
}

void BM_FilingOf216Answers(benchmark::State& state) {
  FileEveryIteration(state, Shared());
}
BENCHMARK(BM_FilingOf216Answers)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RawRoundTripsOfAFiling(benchmark::State& state) {
  Workstation& w = Shared();
  w.net.sent.clear();
  w.net.recording = true;
  w.FileOnce();
  w.net.recording = false;
  const int fd = static_cast<int>(w.broker.Socket());
  char buffer[65536];
  for (auto _ : state) {
    for (const std::string& request : w.net.sent) {
      broker::testing::WriteAll(fd, request);
      for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
          state.SkipWithError("the server closed");
          return;
        }
        if (buffer[n - 1] == 4) break;
      }
    }
  }
  state.counters["round_trips"] = static_cast<double>(w.net.sent.size());
}
BENCHMARK(BM_RawRoundTripsOfAFiling)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same filing over a link of 25 ms each way, validations one by one (0) or sent at once
// (1), beside a single round trip over that link.
constexpr int kLinkDelayMs = 25;

Workstation& SharedSlow() {
  static Workstation w(kLinkDelayMs);
  return w;
}

void BM_FilingOverA25msLink(benchmark::State& state) {
  FileEveryIteration(state, SharedSlow());
}
BENCHMARK(BM_FilingOverA25msLink)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_OneRoundTripOverA25msLink(benchmark::State& state) {
  Workstation& w = SharedSlow();
  for (auto _ : state) {
    w.broker.SetRemoteProcedure("NQP IM HERE");
    w.broker.CallForText();
  }
}
BENCHMARK(BM_OneRoundTripOverA25msLink)
    ->Iterations(10)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
