// kestro-sim: the clinical server simulator. See kestro/README.md for the options.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "kestro/server/DdProcedures.h"
#include "kestro/server/Faults.h"
#include "kestro/server/Procedures.h"
#include "kestro/server/Seed.h"
#include "kestro/server/Server.h"
#include "kestro/server/Settings.h"
#include "kestro/server/UserStore.h"

namespace {

std::atomic<bool> g_stop{false};
void OnSignal(int) {
  g_stop = true;
}

const char* const kUsage =
    "usage: kestro-sim --db FILE.sqlite [--listen ADDRESS:PORT] [--seed demo]\n"
    "                  [--settings FILE] [--port-file FILE] [--faults FILE] [--fault RULE]...\n"
    "                  [--log FILE] [--idle-timeout SECONDS] [--message-timeout MS]\n"
    "                  [--max-connections N]\n"
    "  --listen         where to listen (default 127.0.0.1:9200; port 0 picks a free one)\n"
    "  --port-file      write the bound port there once listening\n"
    "  --seed demo      put the demo users into the database (codes from the settings),\n"
    "                   with patients, 3000 persons and the treatment programs\n"
    "  --seed large     the same with 100 000 persons, for benchmarks\n"
    "  --settings       settings file (also KESTRO_SIM_SETTINGS); KESTRO_SIM_<KEY> overrides\n"
    "  --faults         control file of fault rules, read again whenever it changes\n"
    "  --fault          one fault rule, e.g. 'ZDS INTRO MSG: delay 500'\n"
    "  --log            append the log there instead of standard error\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "kestro-sim: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kestro::ListenOptions listen;
  kestro::ServerInfo info;
  std::string db, seed, settingsFile, faultsFile, logFile;
  std::vector<std::string> rules;
  if (const char* env = std::getenv("KESTRO_SIM_SETTINGS")) settingsFile = env;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    try {
      if (arg == "--listen") {
        const std::string where = value();
        const size_t colon = where.rfind(':');
        if (colon == std::string::npos) return Fail("--listen needs ADDRESS:PORT");
        listen.address = where.substr(0, colon);
        if (listen.address == "localhost") listen.address = "127.0.0.1";
        listen.port = std::stoi(where.substr(colon + 1));
        if (listen.port < 0 || listen.port > 65535) return Fail("port out of range");
      } else if (arg == "--db") {
        db = value();
      } else if (arg == "--seed") {
        seed = value();
      } else if (arg == "--settings") {
        settingsFile = value();
      } else if (arg == "--port-file") {
        listen.portFile = value();
      } else if (arg == "--faults") {
        faultsFile = value();
      } else if (arg == "--fault") {
        rules.push_back(value());
      } else if (arg == "--log") {
        logFile = value();
      } else if (arg == "--idle-timeout") {
        info.idleTimeoutSeconds = std::stoi(value());
      } else if (arg == "--message-timeout") {
        listen.messageTimeoutMs = std::stoi(value());
      } else if (arg == "--max-connections") {
        listen.maxConnections = std::stoi(value());
      } else if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      } else {
        std::fputs(kUsage, stderr);
        return Fail("unknown option " + arg);
      }
    } catch (const std::exception& error) {
      return Fail(std::string("bad value for ") + arg + ": " + error.what());
    }
  }
  if (db.empty()) {
    std::fputs(kUsage, stderr);
    return Fail("--db is required");
  }
  FILE* logOut = stderr;
  if (!logFile.empty()) {
    logOut = std::fopen(logFile.c_str(), "a");
    if (!logOut) return Fail("cannot open the log " + logFile);
  }
  try {
    kestro::Settings settings;
    if (!settingsFile.empty()) settings.LoadFile(settingsFile);
    const std::string cost = settings.Get("pwhash", "interactive");
    if (cost != "interactive" && cost != "minimal")
      return Fail("pwhash must be 'interactive' or 'minimal'");
    kestro::UserStore users(
        db, cost == "minimal" ? kestro::HashCost::Minimal : kestro::HashCost::Interactive);
    kestro::dd::Database dd(db);
    if (!seed.empty()) {
      std::string error;
      if (!kestro::ApplySeed(seed == "large" ? "demo" : seed, settings, users, error))
        return Fail(error);
      kestro::SeedDdFiles(seed, users, dd);
    }
    kestro::Faults faults;
    for (const std::string& rule : rules) faults.AddRule(rule);
    if (!faultsFile.empty()) faults.SetControlFile(faultsFile);
    kestro::ProcedureTable table = kestro::AllProcedures();
    kestro::RegisterDdProcedures(table, dd);
    kestro::Log log(logOut);
    kestro::Server server(listen, info, users, table, faults, log);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    server.Listen();
    server.Run(g_stop);
    std::fflush(nullptr);
    // Connection threads still winding down must not outlive the objects they use.
    std::_Exit(0);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
