#include "session/ProcessStarter.h"

namespace session {

platform::StartRequest TProcessStarter::Request() const {
  platform::StartRequest request;
  request.file = Command;
  request.folder = DefaultDir;
  request.verb = Operation;
  request.show = StartOption;
  request.wait = Wait;
  request.owner = Owner;
  return request;
}

bool TProcessStarter::Execute() {
  if (OnBeforeStart) OnBeforeStart();
  lastError_ = starter_.Start(Request());
  if (lastError_ == 0) return true;
  if (OnError) OnError(lastError_);
  return false;
}

std::optional<platform::StartedRef> TProcessStarter::ExecuteKept() {
  if (OnBeforeStart) OnBeforeStart();
  platform::StartedRef started = 0;
  lastError_ = starter_.StartKept(Request(), started);
  if (lastError_ == 0) return started;
  if (OnError) OnError(lastError_);
  return std::nullopt;
}

std::string ExtractFileName(const std::string& path) {
  const auto cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace session
