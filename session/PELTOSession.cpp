#include "session/PELTOSession.h"

namespace session {

TPELTOSession::TPELTOSession(platform::Files& files, std::string folder)
    : Folder(std::move(folder)), files_(files) {}

void TPELTOSession::CleanUp() {
  if (!CleanUpAllowed) return;
  const std::string exchange = Folder + kExchangeFileName;
  if (files_.Exists(exchange)) files_.Delete(exchange);
  const std::string clients = Folder + "clients.txt";
  if (files_.Exists(clients)) files_.Delete(clients);
}

std::string FolderOf(const std::string& executablePath) {
  const size_t slash = executablePath.find_last_of("\\/");
  if (slash == std::string::npos) return std::string();
  return executablePath.substr(0, slash + 1);
}

}  // namespace session
