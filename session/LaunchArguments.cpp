#include "session/LaunchArguments.h"

namespace session {

std::string ArgumentValue(const std::string& argument) {
  const auto first = argument.find('=');
  if (first == std::string::npos) return std::string();
  const auto next = argument.find('=', first + 1);
  return argument.substr(first + 1,
                         next == std::string::npos ? std::string::npos : next - first - 1);
}

bool ReadLaunchArguments(const std::vector<std::string>& arguments, TUserSession& session) {
  if (arguments.size() != kLaunchArgumentCount) return false;
  session.ServerName = ArgumentValue(arguments[0]);
  session.ServerPort = ArgumentValue(arguments[1]);
  session.PatientIEN = ArgumentValue(arguments[2]);
  session.UserIEN = ArgumentValue(arguments[3]);
  return true;
}

}  // namespace session
