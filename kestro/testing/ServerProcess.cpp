#include "kestro/testing/ServerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kestro::testing {
namespace {

void WriteFile(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc | std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + temp);
  }
  std::filesystem::rename(temp, path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

ServerProcess::ServerProcess(ServerOptions options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestro-sim-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  dir_ = pattern;
  db_ = dir_ + "/kestro.sqlite";
  const std::string settings = dir_ + "/settings.conf", faults = dir_ + "/faults.conf",
                    portFile = dir_ + "/port", log = dir_ + "/server.log";
  std::vector<std::string> lines = {
      "pwhash = minimal",
      std::string("clinician.access = ") + kClinician.access,
      std::string("clinician.verify = ") + kClinician.verify,
      std::string("clinician.auto-signon = ") + (options.autoSignOn ? "1" : "0"),
      std::string("newcode.access = ") + kNewCode.access,
      std::string("newcode.verify = ") + kNewCode.verify,
      std::string("divisions.access = ") + kDivisions.access,
      std::string("divisions.verify = ") + kDivisions.verify,
      std::string("locked.access = ") + kLocked.access,
      std::string("locked.verify = ") + kLocked.verify,
  };
  lines.insert(lines.end(), options.settings.begin(), options.settings.end());
  WriteFile(settings, Lines(lines));
  WriteFile(faults, Lines(options.faults));

  std::vector<std::string> args = {
      KESTRO_SIM_PATH, "--listen",    "127.0.0.1:0", "--db",   db_,
      "--seed",        "demo",        "--settings",  settings, "--faults",
      faults,          "--port-file", portFile,      "--log",  log};
  args.insert(args.end(), options.extraArguments.begin(), options.extraArguments.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
    Stop();
    throw std::runtime_error(std::string("cannot start ") + KESTRO_SIM_PATH);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (port_ == 0) {
    const std::string text = ReadFile(portFile);
    if (!text.empty()) {
      port_ = std::atoi(text.c_str());
      break;
    }
    int status = 0;
    const bool ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
    if (ended) pid_ = -1;
    if (ended || std::chrono::steady_clock::now() > deadline) {
      const std::string why = "kestro-sim did not start listening:\n" + Log();
      Stop();
      throw std::runtime_error(why);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ServerProcess::~ServerProcess() {
  Stop();
}

void ServerProcess::SetFaults(const std::vector<std::string>& rules) {
  WriteFile(dir_ + "/faults.conf", Lines(rules));
}

std::string ServerProcess::Log() const {
  return ReadFile(dir_ + "/server.log");
}

void ServerProcess::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
  }
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    dir_.clear();
  }
}

}  // namespace kestro::testing
