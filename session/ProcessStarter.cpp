#include "session/ProcessStarter.h"

namespace session {

bool TProcessStarter::Execute() {
  if (OnBeforeStart) OnBeforeStart();
  platform::StartRequest request;
  request.file = Command;
  request.folder = DefaultDir;
  request.verb = Operation;
  request.show = StartOption;
  request.wait = Wait;
  request.owner = Owner;
  lastError_ = starter_.Start(request);
  if (lastError_ == 0) return true;
  if (OnError) OnError(lastError_);
  return false;
}

std::string ExtractFileName(const std::string& path) {
  const auto cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace session
