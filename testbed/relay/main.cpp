// latency-relay SERVER_PORT DELAY_MS: relays 127.0.0.1:PORT (printed) to 127.0.0.1:SERVER_PORT,
// each chunk held back DELAY_MS in each direction, until interrupted.
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "testbed/relay/LatencyRelay.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: latency-relay SERVER_PORT DELAY_MS\n");
    return 2;
  }
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  testbed::LatencyRelay relay(std::atoi(argv[1]), std::chrono::milliseconds(std::atoi(argv[2])));
  std::printf("%d\n", relay.Port());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}
