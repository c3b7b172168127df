#pragma once
// The command line of kestro-call:
//   kestro-call --server HOST --port N [--context OPTION] PROC [PARAM...]
// Each PARAM is a literal parameter; "--list SUB=VALUE ..." makes a list parameter at its place
// from the pairs that follow, up to "--" or the end. Codes never come from the command line.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestro::call {

struct CallParam {
  bool list = false;
  std::string value;
  std::vector<std::pair<std::string, std::string>> pairs;
};

struct CallOptions {
  std::string server;
  int port = 0;
  std::string context;
  std::string procedure;
  std::vector<CallParam> params;
  bool windows = false;  // Windows: sign on through the sign-on windows, not the terminal
};

// The options, or nothing with a reason in error.
std::optional<CallOptions> ParseCallOptions(const std::vector<std::string>& args,
                                            std::string& error);

inline constexpr const char* kUsage =
    "usage: kestro-call --server HOST --port N [--context OPTION] [--windows] PROC [PARAM...]\n"
    "       a PARAM \"--list SUB=VALUE ... [--]\" sends a list parameter\n"
    "       access and verify codes are asked for on the terminal or read from standard input;\n"
    "       on Windows --windows asks for them in the sign-on windows instead\n";

}  // namespace kestro::call
