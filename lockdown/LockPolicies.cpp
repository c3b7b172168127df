#include "lockdown/LockPolicies.h"

#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "base/Strings.h"
#include "lockdown/RecordedValue.h"
#include "platform/EventCatalogue.h"

namespace lockdown {
namespace {

using platform::AccessFeature;
using platform::RegistryKey;
using platform::RootKey;

constexpr std::array<AccessFeature, 3> kFeatures = {
    AccessFeature::StickyKeys, AccessFeature::FilterKeys, AccessFeature::ToggleKeys};
constexpr int32_t kPolicyOn = 1;

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// The journal's entry for a value, when it has one that can be read.
std::optional<RecordedValue> EntryOf(const RegistryKey& journal, const std::string& name) {
  try {
    if (journal.ValueType(name) != platform::RegValueType::String) return std::nullopt;
    return DecodeRecorded(journal.ReadString(name));
  } catch (const platform::ERegistryException&) {
    return std::nullopt;
  }
}

// The features a "HotKeys" entry names; unknown names are passed over.
std::vector<AccessFeature> FeaturesOf(const std::string& names) {
  std::vector<AccessFeature> features;
  std::istringstream words(names);
  std::string word;
  while (words >> word)
    for (const AccessFeature feature : kFeatures)
      if (base::SameText(word, FeatureName(feature))) features.push_back(feature);
  return features;
}

std::string NamesOf(const std::vector<AccessFeature>& features) {
  std::string names;
  for (const AccessFeature feature : features) {
    if (!names.empty()) names += ' ';
    names += FeatureName(feature);
  }
  return names;
}

}  // namespace

const char* FeatureName(AccessFeature feature) {
  switch (feature) {
    case AccessFeature::StickyKeys:
      return "StickyKeys";
    case AccessFeature::FilterKeys:
      return "FilterKeys";
    case AccessFeature::ToggleKeys:
      return "ToggleKeys";
  }
  return "";
}

TLockPolicies::TLockPolicies(platform::Registry& registry,
                             platform::AccessibilityShortcuts& shortcuts,
                             std::string restoreCommand, LogLine log)
    : registry_(registry),
      shortcuts_(shortcuts),
      restoreCommand_(std::move(restoreCommand)),
      log_(std::move(log)) {}

void TLockPolicies::Lock() {
  locked_ = true;
  const std::unique_ptr<RegistryKey> journal =
      registry_.OpenKey(RootKey::CurrentUser, kJournalKey, true);
  if (journal == nullptr) {
    log_("the journal " + Quoted(kJournalKey) + " cannot be written: no policy is set");
    return;
  }
  try {
    journal->WriteInteger(kJournalVersionValue, kJournalVersion);
  } catch (const platform::ERegistryException& e) {
    log_("the journal cannot be written (" + e.Message() + "): no policy is set");
    return;
  }
  if (!WriteRunOnce())
    log_(
        "the run-once entry cannot be written: the policies are restored at the next start "
        "of either program");

  // Every policy is recorded before the first is set.
  std::vector<std::pair<const LockPolicy*, std::unique_ptr<RegistryKey>>> recorded;
  for (const LockPolicy& policy : kLockPolicies) {
    std::unique_ptr<RegistryKey> key = registry_.OpenKey(RootKey::CurrentUser, policy.key, true);
    if (key == nullptr) {
      log_(std::string(policy.name) + " is not set: " + Quoted(policy.key) + " cannot be written");
      continue;
    }
    if (!EntryOf(*journal, policy.name)) {
      const std::optional<RecordedValue> current = CurrentValue(key.get(), policy.name);
      if (!current) {
        log_(std::string(policy.name) +
             " is not set: its value has a type the journal cannot "
             "hold");
        continue;
      }
      try {
        journal->WriteString(policy.name, EncodeRecorded(*current));
      } catch (const platform::ERegistryException& e) {
        log_(std::string(policy.name) + " is not set: it could not be recorded (" + e.Message() +
             ")");
        continue;
      }
    }
    recorded.emplace_back(&policy, std::move(key));
  }
  for (const auto& [policy, key] : recorded) {
    try {
      key->WriteInteger(policy->name, kPolicyOn);
    } catch (const platform::ERegistryException& e) {
      log_(std::string(policy->name) + " could not be set (" + e.Message() + ")");
    }
  }
  LockHotKeys(*journal);
}

void TLockPolicies::LockHotKeys(RegistryKey& journal) {
  // A feature that is on stays as it is, shortcut and all: someone needs it.
  std::vector<AccessFeature> kept;
  try {
    if (journal.ValueType(kJournalHotKeysValue) == platform::RegValueType::String)
      kept = FeaturesOf(journal.ReadString(kJournalHotKeysValue));
  } catch (const platform::ERegistryException&) {
  }
  // Recorded: the shortcuts taken now, and those an earlier lock-down took and nobody gave back.
  std::vector<AccessFeature> recorded;
  std::vector<AccessFeature> taken;
  for (const AccessFeature feature : kFeatures) {
    bool wasKept = false;
    for (const AccessFeature k : kept) wasKept = wasKept || k == feature;
    const std::optional<platform::AccessFeatureState> state = shortcuts_.State(feature);
    if (!state) log_(std::string(FeatureName(feature)) + ": its settings cannot be read");
    const bool take = state && !state->featureOn && state->hotKeyOn;
    if (take) taken.push_back(feature);
    if (take || wasKept) recorded.push_back(feature);
  }
  if (recorded.empty()) return;
  try {
    journal.WriteString(kJournalHotKeysValue, NamesOf(recorded));
  } catch (const platform::ERegistryException& e) {
    log_("the shortcuts could not be recorded (" + e.Message() + "): they are left on");
    return;
  }
  for (const AccessFeature feature : taken)
    if (!shortcuts_.SetHotKey(feature, false))
      log_(std::string(FeatureName(feature)) + ": the shortcut could not be turned off");
}

bool TLockPolicies::Restore() {
  const bool expected = locked_;
  locked_ = false;
  restoreFound_ = false;
  std::unique_ptr<RegistryKey> writable =
      registry_.OpenKey(RootKey::CurrentUser, kJournalKey, false);
  std::unique_ptr<RegistryKey> readOnly;
  if (writable == nullptr) {
    readOnly = registry_.OpenKeyReadOnly(RootKey::CurrentUser, kJournalKey);
    if (readOnly == nullptr) {
      // At the session's end both programs restore, and the first one removes the journal; a
      // journal gone while a policy still holds what the lock-down set is worth a line.
      if (expected) {
        const std::string stillSet = PoliciesStillSet();
        if (!stillSet.empty())
          log_("the journal is missing: " + stillSet + " left as the lock-down set them");
      }
      RemoveRunOnce();
      return true;
    }
    log_("the journal cannot be changed: its values are restored and it is kept");
  }
  const RegistryKey& journal = writable != nullptr ? *writable : *readOnly;

  bool versioned = false;
  try {
    if (journal.ValueExists(kJournalVersionValue)) {
      versioned = true;
      const int32_t version =
          journal.ValueType(kJournalVersionValue) == platform::RegValueType::Integer
              ? journal.ReadInteger(kJournalVersionValue)
              : -1;
      if (version != kJournalVersion)
        log_("the journal is of version " + std::to_string(version) + ", not " +
             std::to_string(kJournalVersion) + ": restoring the entries it can read");
    }
  } catch (const platform::ERegistryException&) {
  }

  bool found = false;
  bool left = false;
  for (const LockPolicy& policy : kLockPolicies) {
    if (!journal.ValueExists(policy.name)) continue;
    found = true;
    const std::optional<RecordedValue> recorded = EntryOf(journal, policy.name);
    if (!recorded) {
      // Nothing says what the value was; a guess could open or close the wrong thing.
      log_(std::string(policy.name) + ": the journal's entry cannot be read; left as it is");
      if (writable != nullptr) writable->DeleteValue(policy.name);
      continue;
    }
    std::unique_ptr<RegistryKey> key = registry_.OpenKey(
        RootKey::CurrentUser, policy.key, recorded->kind != RecordedValue::Kind::Absent);
    bool restored;
    if (key != nullptr) {
      restored = PutBack(*key, policy.name, *recorded);
    } else {
      // An absent value under a key that does not exist is as it was.
      const std::unique_ptr<RegistryKey> seen =
          registry_.OpenKeyReadOnly(RootKey::CurrentUser, policy.key);
      restored = recorded->kind == RecordedValue::Kind::Absent &&
                 (seen == nullptr || !seen->ValueExists(policy.name));
    }
    if (!restored) {
      log_(std::string(policy.name) + " could not be restored; the journal keeps it");
      left = true;
      continue;
    }
    if (writable != nullptr) writable->DeleteValue(policy.name);
  }
  if (journal.ValueExists(kJournalHotKeysValue)) {
    found = true;
    RestoreHotKeys(writable.get(), journal);
  }

  restoreFound_ = found;
  if (!found)
    log_("the journal is empty: nothing to restore");
  else if (!versioned)
    log_("the journal has no version and was cut short: restored the entries it held");

  if (left || writable == nullptr) {
    WriteRunOnce();
    return false;
  }
  writable.reset();
  registry_.DeleteKey(RootKey::CurrentUser, kJournalKey);
  RemoveRunOnce();
  return true;
}

bool RestoreLeftBehind(TLockPolicies& policies, platform::EventLog& events,
                       const std::string& program) {
  const bool restored = policies.Restore();
  if (policies.RestoreFoundEntries()) {
    if (restored)
      events.Report(platform::events::kPoliciesRestored, {program});
    else
      events.Report(platform::events::kPoliciesNotRestored, {program, kLogFileName});
  }
  return restored;
}

void TLockPolicies::RestoreHotKeys(RegistryKey* writable, const RegistryKey& journal) {
  std::string names;
  try {
    names = journal.ReadString(kJournalHotKeysValue);
  } catch (const platform::ERegistryException&) {
    log_("the journal's shortcut entry cannot be read");
  }
  for (const AccessFeature feature : FeaturesOf(names)) {
    if (shortcuts_.SetHotKey(feature, true)) continue;
    log_(std::string(FeatureName(feature)) +
         ": the shortcut could not be turned on again; the end of the session gives it back");
  }
  // The change lasts only for the session, so a shortcut that cannot be given back now is not
  // kept for later: the next sign-on has it back from the profile.
  if (writable != nullptr) writable->DeleteValue(kJournalHotKeysValue);
}

std::string TLockPolicies::PoliciesStillSet() {
  std::string names;
  for (const LockPolicy& policy : kLockPolicies) {
    const std::unique_ptr<RegistryKey> key =
        registry_.OpenKeyReadOnly(RootKey::CurrentUser, policy.key);
    if (CurrentValue(key.get(), policy.name) !=
        RecordedValue{RecordedValue::Kind::Integer, kPolicyOn, {}})
      continue;
    if (!names.empty()) names += ", ";
    names += policy.name;
  }
  return names;
}

bool TLockPolicies::WriteRunOnce() {
  if (restoreCommand_.empty()) return false;
  const std::unique_ptr<RegistryKey> key =
      registry_.OpenKey(RootKey::CurrentUser, kRunOnceKey, true);
  if (key == nullptr) return false;
  try {
    key->WriteString(kRunOnceValue, restoreCommand_);
    return true;
  } catch (const platform::ERegistryException&) {
    return false;
  }
}

void TLockPolicies::RemoveRunOnce() {
  const std::unique_ptr<RegistryKey> key =
      registry_.OpenKey(RootKey::CurrentUser, kRunOnceKey, false);
  if (key != nullptr && key->ValueExists(kRunOnceValue)) key->DeleteValue(kRunOnceValue);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string RestoreCommand(const std::string& programFolder) {
  std::string exe = programFolder;
  if (!exe.empty() && exe.back() != '\\') exe += '\\';
  exe += kLockdownExecutable;
  return "\"" + exe + "\" " + kRestoreSwitch;
}

bool IsRestoreSwitch(const std::vector<std::string>& arguments) {
  return arguments.size() == 1 && base::SameText(arguments[0], kRestoreSwitch);
}

bool LockdownRunning(platform::Desktop& desktop) {
  return desktop.FindTopLevel("TfrmSDMain", "Wardlock") != 0;
}

}  // namespace lockdown
