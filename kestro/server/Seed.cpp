#include "kestro/server/Seed.h"

#include <vector>

#include "base/Strings.h"

namespace kestro {
namespace {

// A message setting of lines split at "|"; no setting, or an empty one, adds no line.
std::vector<std::string> MessageLines(const std::string& text) {
  if (text.empty()) return {};
  return base::Split(text, '|');
}

}  // namespace

bool ApplySeed(const std::string& name, const Settings& settings, UserStore& store,
               std::string& error) {
  if (name != "demo") {
    error = "unknown seed '" + name + "' (known: demo)";
    return false;
  }
  const std::vector<std::string> all = {"QM BROKER1", "KX DAXO GUI CHART", "KX SIM TESTS"};
  struct Entry {
    const char* key;
    NewUser user;
  };
  std::vector<Entry> entries;
  entries.push_back({"clinician", {"KESTRO,CLINICIAN", "", "", false, false, true, all, {}, {}}});
  entries.push_back({"newcode", {"KESTRO,NEWCODE", "", "", false, true, false, all, {}, {}}});
  entries.push_back({"divisions",
                     {"KESTRO,DIVISIONS",
                      "",
                      "",
                      false,
                      false,
                      false,
                      all,
                      {{"MAIN CLINIC", "500"}, {"EAST WING", "501"}},
                      {}}});
  entries.push_back({"locked", {"KESTRO,LOCKED", "", "", true, false, false, all, {}, {}}});
  for (Entry& entry : entries) {
    const std::string key = entry.key;
    entry.user.accessCode = settings.Get(key + ".access");
    entry.user.verifyCode = settings.Get(key + ".verify");
    entry.user.autoSignOn = settings.Flag(key + ".auto-signon", entry.user.autoSignOn);
    entry.user.mustChangeVerify =
        settings.Flag(key + ".must-change-verify", entry.user.mustChangeVerify);
    entry.user.messages = MessageLines(settings.Get(key + ".message"));
    store.PutUser(entry.user);
  }
  const std::string intro = settings.Get("intro");
  if (!intro.empty()) store.PutSetting("intro", intro);
  return true;
}

}  // namespace kestro
