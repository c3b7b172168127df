// kestro-call as an operator runs it, against a real kestro-sim on 127.0.0.1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "kestro/testing/ServerProcess.h"

namespace {

using kestro::testing::ServerOptions;
using kestro::testing::ServerProcess;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program with the given standard input; output and errors are collected in files.
Outcome RunProgram(const std::vector<std::string>& argv, const std::string& input) {
  char dir[] = "/tmp/kestro-call-test-XXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out",
                    err = std::string(dir) + "/err";
  std::ofstream(in, std::ios::binary) << input;
  const pid_t pid = fork();
  if (pid == 0) {
    const int i = open(in.c_str(), O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(i, 0);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  outcome.out = Slurp(out);
  outcome.err = Slurp(err);
  for (const auto& f : {in, out, err}) unlink(f.c_str());
  rmdir(dir);
  return outcome;
}

std::vector<std::string> EchoCall(const std::string& program, const ServerProcess& server) {
  return {program,
          "--server",
          server.Host(),
          "--port",
          std::to_string(server.Port()),
          "--context",
          "KX SIM TESTS",
          "KXSIM ECHO",
          "ABC",
          "--list",
          "\"FILE\"=604",
          "X="};
}

const char* const kEchoed = "0^L^ABC\n1^M^\"FILE\"^604\n1^M^X^\n";

TEST(KestroCall, CallsWithLiteralAndListParametersAfterASilentSignOn) {
  ServerProcess server;
  const Outcome r = RunProgram(EchoCall(KESTRO_CALL_PATH, server), "");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kEchoed);
}

TEST(KestroCall, ReadsTheCodesFromStandardInput) {
  ServerProcess server(ServerOptions{false, {}, {}, {}});
  const std::string codes = std::string(kestro::testing::kClinician.access) + "\n" +
                            kestro::testing::kClinician.verify + "\n";
  const Outcome r = RunProgram(EchoCall(KESTRO_CALL_PATH, server), codes);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kEchoed);
  EXPECT_EQ(r.err.find(kestro::testing::kClinician.verify), std::string::npos);

  // No codes: the sign-on is cancelled.
  const Outcome none = RunProgram(EchoCall(KESTRO_CALL_PATH, server), "");
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("Error was: Sign-on was not completed."), std::string::npos) << none.err;
}

TEST(KestroCall, AsksForANewVerifyCodeAndADivision) {
  ServerProcess server(ServerOptions{false, {}, {}, {}});
  using kestro::testing::kDivisions;
  using kestro::testing::kNewCode;
  const Outcome changed = RunProgram(
      EchoCall(KESTRO_CALL_PATH, server),
      std::string(kNewCode.access) + "\n" + kNewCode.verify + "\nFRESHCODE42\nFRESHCODE42\n");
  EXPECT_EQ(changed.exitCode, 0) << changed.err;
  EXPECT_NE(changed.err.find("Warning: You must change your VERIFY CODE at this time."),
            std::string::npos)
      << changed.err;
  EXPECT_NE(changed.err.find("Your VERIFY CODE has been changed"), std::string::npos);
  EXPECT_EQ(changed.out, kEchoed);

  const Outcome division =
      RunProgram(EchoCall(KESTRO_CALL_PATH, server),
                 std::string(kDivisions.access) + "\n" + kDivisions.verify + "\nnone\n2\n");
  EXPECT_EQ(division.exitCode, 0) << division.err;
  EXPECT_NE(division.err.find("A Division was not selected!"), std::string::npos) << division.err;
  EXPECT_EQ(division.out, kEchoed);
}

TEST(KestroCall, BrokerErrorsAndRefusalsExitNonZero) {
  int port = 0;
  {
    ServerProcess gone;
    port = gone.Port();
  }
  const Outcome refused = RunProgram(
      {KESTRO_CALL_PATH, "--server", "127.0.0.1", "--port", std::to_string(port), "NQP IM HERE"},
      "");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "Error encountered.\nFunction was: connect\nError was: WSAECONNREFUSED\n");

  ServerProcess server;
  const Outcome context =
      RunProgram({KESTRO_CALL_PATH, "--server", server.Host(), "--port",
                  std::to_string(server.Port()), "--context", "NO SUCH", "NQP IM HERE"},
                 "");
  EXPECT_EQ(context.exitCode, 3);
  const Outcome usage = RunProgram({KESTRO_CALL_PATH, "--server", "x", "NQP IM HERE"}, "");
  EXPECT_EQ(usage.exitCode, 2);
}

TEST(KestroCall, TheWindowsBuildUnderWine) {
  struct stat info {};
  if (stat(KESTRO_CALL_WINDOWS_PATH, &info) != 0) GTEST_SKIP() << "no Windows build beside";
  if (system("command -v wine >/dev/null 2>&1") != 0) GTEST_SKIP() << "no wine";
  ServerProcess server;
  setenv("WINEDEBUG", "-all", 0);
  std::vector<std::string> args = EchoCall("wine", server);
  args.insert(args.begin() + 1, KESTRO_CALL_WINDOWS_PATH);
  const Outcome w = RunProgram(args, "");
  EXPECT_EQ(w.exitCode, 0) << w.err;
  // Windows writes its text lines with carriage returns.
  std::string out = w.out;
  std::erase(out, '\r');
  EXPECT_EQ(out, kEchoed);
}

}  // namespace
