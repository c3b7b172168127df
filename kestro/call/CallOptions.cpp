#include "kestro/call/CallOptions.h"

#include "base/Strings.h"

namespace kestro::call {

std::optional<CallOptions> ParseCallOptions(const std::vector<std::string>& args,
                                            std::string& error) {
  CallOptions options;
  bool havePort = false;
  size_t i = 0;
  auto value = [&](const std::string& name) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--server") {
      const auto v = value(a);
      if (!v) return std::nullopt;
      options.server = *v;
    } else if (a == "--port") {
      const auto v = value(a);
      if (!v) return std::nullopt;
      int32_t port = 0;
      if (!base::TryStrToInt(*v, port) || port <= 0 || port > 65535) {
        error = "not a port: " + *v;
        return std::nullopt;
      }
      options.port = port;
      havePort = true;
    } else if (a == "--context") {
      const auto v = value(a);
      if (!v) return std::nullopt;
      options.context = *v;
    } else if (a == "--windows") {
      options.windows = true;
    } else if (a == "--access" || a == "--verify") {
      error = "codes are never taken from the command line";
      return std::nullopt;
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0 && a != "--list") {
      error = "unknown option " + a;
      return std::nullopt;
    } else {
      break;
    }
  }
  if (options.server.empty() || !havePort) {
    error = "--server and --port are required";
    return std::nullopt;
  }
  if (i >= args.size() || args[i] == "--list") {
    error = "no remote procedure named";
    return std::nullopt;
  }
  options.procedure = args[i++];
  for (; i < args.size(); ++i) {
    if (args[i] != "--list") {
      options.params.push_back({false, args[i], {}});
      continue;
    }
    CallParam list{true, {}, {}};
    for (++i; i < args.size() && args[i] != "--"; ++i) {
      const size_t eq = args[i].find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "a list item must read SUB=VALUE: " + args[i];
        return std::nullopt;
      }
      list.pairs.emplace_back(args[i].substr(0, eq), args[i].substr(eq + 1));
    }
    options.params.push_back(std::move(list));
  }
  return options;
}

}  // namespace kestro::call
