#pragma once
// The per-user policies that close the ways out of the interview the keyboard hook cannot see
// (the Task Manager, locking the workstation, changing the password, signing out), and the
// accessibility shortcuts that would open their dialogs over it. They are set only while a
// lock-down runs: what they were before is written to a journal under the lock-down program's
// own key first, with a run-once entry that restores them at the next sign-on. The lock-down
// restores them before it ends the session, QM_PELTO.exe restores leftovers when it starts,
// and a new lock-down takes the journal over, so a crash, a kill or a power cut leaves nothing
// behind. Nothing machine-wide is written.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/AccessibilityShortcuts.h"
#include "platform/Desktop.h"
#include "platform/EventLog.h"
#include "platform/Registry.h"
#include "platform/SessionControl.h"

namespace lockdown {

inline constexpr const char* kSystemPoliciesKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
inline constexpr const char* kExplorerPoliciesKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
inline constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr const char* kRunOnceValue = "QM_PELTO_SD restore";
inline constexpr const char* kJournalKey = "Software\\Kestro\\QMPELTO_SD\\Journal";
inline constexpr const char* kJournalVersionValue = "Version";
inline constexpr const char* kJournalHotKeysValue = "HotKeys";
inline constexpr int32_t kJournalVersion = 1;
// The lock-down program's switch that only restores and ends.
inline constexpr const char* kRestoreSwitch = "/restore";
inline constexpr const char* kLockdownExecutable = "QM_PELTO_SD.exe";
// The log in the user's temporary folder that says what the policies could not do.
inline constexpr const char* kLogFileName = "QM_PELTO_lockdown.log";

struct LockPolicy {
  const char* key;
  const char* name;
};
// Set to 1 for the lock-down.
inline constexpr std::array<LockPolicy, 4> kLockPolicies = {{
    {kSystemPoliciesKey, "DisableTaskMgr"},
    {kSystemPoliciesKey, "DisableLockWorkstation"},
    {kSystemPoliciesKey, "DisableChangePassword"},
    {kExplorerPoliciesKey, "NoLogoff"},
}};

using LogLine = std::function<void(const std::string&)>;

// The name the journal gives a feature, and back.
const char* FeatureName(platform::AccessFeature feature);

class TLockPolicies {
 public:
  // restoreCommand is the command line of the run-once entry.
  TLockPolicies(platform::Registry& registry, platform::AccessibilityShortcuts& shortcuts,
                std::string restoreCommand, LogLine log);

  // Records, then sets. A policy is set only once its value from before is in the journal; one
  // that cannot be recorded or whose key cannot be written is left alone and the lock goes on
  // with the others. Entries that an unfinished restore left are kept as they are: they hold
  // the values from before that earlier lock-down, not the ones it set.
  void Lock();
  // Puts back everything the journal holds and removes it and the run-once entry; true when
  // nothing is left to restore. Harmless when there is nothing to restore.
  bool Restore();
  // Whether the last Restore found entries in the journal.
  bool RestoreFoundEntries() const { return restoreFound_; }

 private:
  void LockHotKeys(platform::RegistryKey& journal);
  void RestoreHotKeys(platform::RegistryKey* writable, const platform::RegistryKey& journal);
  // The policies that hold the value a lock-down sets, by name.
  std::string PoliciesStillSet();
  bool WriteRunOnce();
  void RemoveRunOnce();

  platform::Registry& registry_;
  platform::AccessibilityShortcuts& shortcuts_;
  std::string restoreCommand_;
  LogLine log_;
  bool locked_ = false;
  bool restoreFound_ = false;
};

// At a program's start, with no lock-down running: puts back what a lock-down that did not
// end (killed, or the power gone) left set, and reports it in the event log as program's
// doing. The result is Restore's.
bool RestoreLeftBehind(TLockPolicies& policies, platform::EventLog& events,
                       const std::string& program);

// The command line the run-once entry runs: the lock-down program of this folder, restoring.
std::string RestoreCommand(const std::string& programFolder);
// The folder of a program's path.
std::string FolderOf(const std::string& path);
// True when the lock-down program was started only to restore.
bool IsRestoreSwitch(const std::vector<std::string>& arguments);

// A lock-down window still open in this session uses the policies; a start must leave them.
bool LockdownRunning(platform::Desktop& desktop);

// Ending the session restores the policies first: the log-off may end this process before it
// gets another chance.
class RestoringSessionControl : public platform::SessionControl {
 public:
  RestoringSessionControl(platform::SessionControl& inner, TLockPolicies& policies)
      : inner_(inner), policies_(policies) {}
  bool EndSession(platform::SessionEnd how, bool force) override {
    policies_.Restore();
    return inner_.EndSession(how, force);
  }

 private:
  platform::SessionControl& inner_;
  TLockPolicies& policies_;
};

}  // namespace lockdown
