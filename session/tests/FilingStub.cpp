// Until the exchange file's own code lands: just enough of it for the main window's tests.
#include "session/PELTOFile.h"
#include "session/PELTOSession.h"

namespace session {

TPELTOSession::TPELTOSession(platform::Files& files, std::string folder)
    : Folder(std::move(folder)), files_(files) {}
void TPELTOSession::CleanUp() {
  if (!CleanUpAllowed) return;
  files_.Delete(Folder + kExchangeFileName);
  files_.Delete(Folder + "clients.txt");
}
std::string FolderOf(const std::string& path) {
  return path.substr(0, path.find_last_of('\\') + 1);
}
TPELTOFile::TPELTOFile(TPELTOSession& session, platform::Files& files, platform::Clock& clock,
                       platform::Locale& locale)
    : FileName(session.Folder + kExchangeFileName),
      session_(session),
      files_(files),
      clock_(clock),
      locale_(locale) {}
bool TPELTOFile::Exists() {
  return files_.Exists(FileName);
}
std::optional<std::string> TPELTOFile::RefusedInput(const InputValues& values) {
  for (const std::string* v : {&values.server, &values.patientIEN, &values.userIEN})
    if (v->find_first_of("\r\n^") != std::string::npos) return "refused";
  return std::nullopt;
}
void TPELTOFile::WriteInput(const InputValues& values) {
  session_.CleanUp();
  const std::string orderedBy = values.orderedByItem();
  files_.WriteReplacing(FileName, values.server + "\r\n" + values.patientIEN + "\r\n" +
                                      orderedBy.substr(0, orderedBy.find('^')) + "\r\n" +
                                      std::to_string(values.programEntry) + "\r\n");
}
void TPELTOFile::FileResults(FilingContext& context) {
  context.broker.CreateContext("QM BROKER1");
  files_.Delete(FileName);
}
bool TPELTOFile::CheckValue(FilingContext&, int, const std::string&, const std::string&,
                            const std::string&, const std::string&) {
  return true;
}

}  // namespace session
