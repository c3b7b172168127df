#pragma once
// The five key=value arguments the desktop client starts this program with, and the launch
// values kept from them.

#include <string>
#include <vector>

namespace session {

inline constexpr int kLaunchArgumentCount = 5;

// The launch values, filled from the arguments; PatientIEN follows the desktop client's
// patient changes.
struct TUserSession {
  std::string PatientIEN;  // argument 3
  std::string UserIEN;     // argument 4
  std::string ServerPort;  // argument 2, decimal text
  std::string ServerName;  // argument 1
};

// The value of one argument: the text after its first "=" up to the next "=" or the end; the
// empty text when it has no "=". Keys are not examined and nothing is trimmed.
std::string ArgumentValue(const std::string& argument);

// Stores the first four of exactly five arguments; false (and the session untouched) for any
// other count.
bool ReadLaunchArguments(const std::vector<std::string>& arguments, TUserSession& session);

}  // namespace session
