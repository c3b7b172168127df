// The launch arguments and the desktop client's broadcast names come from outside the program.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "session/LaunchArguments.h"
#include "session/QMPELTOMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Arguments separated by NUL bytes, as many as the input holds.
  std::vector<std::string> arguments;
  size_t start = 0;
  for (size_t cut; (cut = input.find('\0', start)) != std::string::npos; start = cut + 1)
    arguments.push_back(input.substr(start, cut - start));
  arguments.push_back(input.substr(start));
  for (const std::string& argument : arguments) {
    const std::string value = session::ArgumentValue(argument);
    if (value.find('=') != std::string::npos ||
        value.size() >= argument.size() + (value.empty() ? 1 : 0))
      __builtin_trap();
  }
  session::TUserSession launch;
  if (session::ReadLaunchArguments(arguments, launch) != (arguments.size() == 5)) __builtin_trap();

  const auto patient = session::PatientOfBroadcast(input.substr(0, 254));
  if (patient && (patient->find('^') != std::string::npos || input.rfind("XPT^DAXO", 0) != 0))
    __builtin_trap();
  return 0;
}
