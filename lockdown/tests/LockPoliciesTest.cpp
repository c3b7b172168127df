#include "lockdown/LockPolicies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lockdown/RecordedValue.h"
#include "platform/EventCatalogue.h"
#include "platform/fake/FakeAccessibilityShortcuts.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeEventLog.h"
#include "platform/fake/FakeRegistry.h"
#include "platform/fake/FakeSessionControl.h"

namespace lockdown {
namespace {

using platform::AccessFeature;
using platform::AccessFeatureState;
using platform::RegValueType;
using platform::RootKey;
using platform::fake::FakeAccessibilityShortcuts;
using platform::fake::FakeRegistry;
using Value = FakeRegistry::Value;
using Kind = RecordedValue::Kind;

constexpr RootKey kUser = RootKey::CurrentUser;
constexpr const char* kCommand = "\"C:\\PELTO\\QM_PELTO_SD.exe\" /restore";

// Passes everything to a fake registry and notes every write as "<key>|<name>", in order.
class RecordingRegistry : public platform::Registry {
 public:
  explicit RecordingRegistry(FakeRegistry& inner) : inner_(inner) {}
  std::unique_ptr<platform::RegistryKey> OpenKeyReadOnly(RootKey root,
                                                         const std::string& path) override {
    return inner_.OpenKeyReadOnly(root, path);
  }
  std::unique_ptr<platform::RegistryKey> OpenKey(RootKey root, const std::string& path,
                                                 bool canCreate) override {
    std::unique_ptr<platform::RegistryKey> key = inner_.OpenKey(root, path, canCreate);
    if (key == nullptr) return nullptr;
    return std::make_unique<Key>(std::move(key), path, writes);
  }
  bool DeleteKey(RootKey root, const std::string& path) override {
    writes.push_back(path + "|(key deleted)");
    return inner_.DeleteKey(root, path);
  }
  std::vector<std::string> writes;

 private:
  class Key : public platform::RegistryKey {
   public:
    Key(std::unique_ptr<platform::RegistryKey> inner, std::string path,
        std::vector<std::string>& writes)
        : inner_(std::move(inner)), path_(std::move(path)), writes_(writes) {}
    std::optional<RegValueType> ValueType(const std::string& name) const override {
      return inner_->ValueType(name);
    }
    std::string ReadString(const std::string& name) const override {
      return inner_->ReadString(name);
    }
    void WriteString(const std::string& name, const std::string& value) override {
      inner_->WriteString(name, value);
      writes_.push_back(path_ + "|" + name);
    }
    int32_t ReadInteger(const std::string& name) const override {
      return inner_->ReadInteger(name);
    }
    void WriteInteger(const std::string& name, int32_t value) override {
      inner_->WriteInteger(name, value);
      writes_.push_back(path_ + "|" + name);
    }
    bool DeleteValue(const std::string& name) override {
      writes_.push_back(path_ + "|-" + name);
      return inner_->DeleteValue(name);
    }

   private:
    std::unique_ptr<platform::RegistryKey> inner_;
    std::string path_;
    std::vector<std::string>& writes_;
  };
  FakeRegistry& inner_;
};

Value Dword(int32_t n) {
  return Value{RegValueType::Integer, {}, n};
}
Value Sz(const std::string& text) {
  return Value{RegValueType::String, text, 0};
}

class LockPolicies : public ::testing::Test {
 protected:
  std::unique_ptr<TLockPolicies> Program() {
    return std::make_unique<TLockPolicies>(
        recording, shortcuts, kCommand, [this](const std::string& line) { log.push_back(line); });
  }
  void Put(const LockPolicy& policy, Value value) {
    registry.Put(kUser, policy.key, policy.name, std::move(value));
  }
  const Value* Policy(const LockPolicy& policy) const {
    return registry.Find(kUser, policy.key, policy.name);
  }
  const Value* Journal(const std::string& name) const {
    return registry.Find(kUser, kJournalKey, name);
  }
  const Value* RunOnce() const { return registry.Find(kUser, kRunOnceKey, kRunOnceValue); }
  bool Logged(const std::string& part) const {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Every policy holds what it held before the lock-down, and nothing of the journal is left.
  void ExpectAsBefore(const std::vector<std::optional<Value>>& before) {
    for (size_t i = 0; i < kLockPolicies.size(); ++i) {
      const Value* now = Policy(kLockPolicies[i]);
      SCOPED_TRACE(kLockPolicies[i].name);
      ASSERT_EQ(now != nullptr, before[i].has_value());
      if (now == nullptr) continue;
      EXPECT_EQ(now->type, before[i]->type);
      EXPECT_EQ(now->number, before[i]->number);
      EXPECT_EQ(now->text, before[i]->text);
    }
    EXPECT_FALSE(registry.HasKey(kUser, kJournalKey));
    EXPECT_EQ(RunOnce(), nullptr);
  }

  FakeRegistry registry;
  RecordingRegistry recording{registry};
  FakeAccessibilityShortcuts shortcuts;
  std::vector<std::string> log;
  // Values from before: one of each kind the journal holds, and missing ones.
  const std::vector<std::optional<Value>> mixed{Dword(0), std::nullopt, Sz("1"), Dword(-2)};
  void PutMixed() {
    for (size_t i = 0; i < kLockPolicies.size(); ++i)
      if (mixed[i]) Put(kLockPolicies[i], *mixed[i]);
  }
};

TEST(RecordedValues, EncodeAndDecodeEveryKindAndRefuseForeignTexts) {
  const std::vector<RecordedValue> values = {{},
                                             {Kind::Integer, 0, {}},
                                             {Kind::Integer, -1, {}},
                                             {Kind::String, 0, ""},
                                             {Kind::String, 0, "dword:1 sz:"}};
  for (const RecordedValue& value : values) {
    SCOPED_TRACE(EncodeRecorded(value));
    EXPECT_EQ(DecodeRecorded(EncodeRecorded(value)), value);
  }
  EXPECT_EQ(EncodeRecorded({Kind::Integer, -1, {}}), "dword:4294967295");
  for (const char* foreign : {"", "Absent", "dword:", "dword:1x", "dword:-1", "dword:4294967296",
                              "dword", "1", "binary:00"}) {
    SCOPED_TRACE(foreign);
    EXPECT_FALSE(DecodeRecorded(foreign));
  }
}

TEST_F(LockPolicies, TheJournalAndTheRunOnceEntryAreWrittenBeforeAnyPolicy) {
  PutMixed();
  Program()->Lock();
  std::vector<std::string> policyWrites;
  size_t lastJournal = 0, firstPolicy = recording.writes.size(), runOnce = 0;
  for (size_t i = 0; i < recording.writes.size(); ++i) {
    const std::string& w = recording.writes[i];
    if (w.rfind(kJournalKey, 0) == 0) lastJournal = i;
    if (w.rfind(kRunOnceKey, 0) == 0) runOnce = i;
    if (w.find("\\Policies\\") != std::string::npos) {
      firstPolicy = std::min(firstPolicy, i);
      policyWrites.push_back(w);
    }
  }
  EXPECT_EQ(policyWrites.size(), kLockPolicies.size());
  EXPECT_LT(lastJournal, firstPolicy);
  EXPECT_LT(runOnce, firstPolicy);
  EXPECT_EQ(recording.writes.front(), std::string(kJournalKey) + "|" + kJournalVersionValue);

  for (const LockPolicy& policy : kLockPolicies) {
    ASSERT_NE(Policy(policy), nullptr) << policy.name;
    EXPECT_EQ(Policy(policy)->type, RegValueType::Integer);
    EXPECT_EQ(Policy(policy)->number, 1) << policy.name;
  }
  EXPECT_EQ(Journal("DisableTaskMgr")->text, "dword:0");
  EXPECT_EQ(Journal("DisableLockWorkstation")->text, "absent");
  EXPECT_EQ(Journal("DisableChangePassword")->text, "sz:1");
  EXPECT_EQ(Journal("NoLogoff")->text, "dword:4294967294");
  ASSERT_NE(RunOnce(), nullptr);
  EXPECT_EQ(RunOnce()->text, kCommand);
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(LockPolicies, RestoreGivesBackExactlyWhatWasThereAndNothingMore) {
  PutMixed();
  auto program = Program();
  program->Lock();
  EXPECT_TRUE(program->Restore());
  ExpectAsBefore(mixed);

  // Restoring again finds nothing and writes nothing.
  const size_t writes = recording.writes.size();
  EXPECT_TRUE(program->Restore());
  EXPECT_TRUE(Program()->Restore());
  EXPECT_EQ(recording.writes.size(), writes);
  ExpectAsBefore(mixed);
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(LockPolicies, AStartAfterACrashRestoresAndALockThenRecordsTheValuesFromBefore) {
  PutMixed();
  Program()->Lock();  // and the program is killed: no restore

  // Restarted lock-down: its start restores, then locks again with the old values recorded.
  auto restarted = Program();
  EXPECT_TRUE(restarted->Restore());
  ExpectAsBefore(mixed);
  restarted->Lock();
  EXPECT_EQ(Journal("DisableTaskMgr")->text, "dword:0");

  // Killed again before its restore; a lock without a restore before it (as a second lock-down
  // would do) keeps the recorded values rather than the ones it set.
  Program()->Lock();
  EXPECT_EQ(Journal("DisableTaskMgr")->text, "dword:0");
  EXPECT_EQ(Journal("DisableLockWorkstation")->text, "absent");

  // The other program's start, or the run-once entry: the same restore.
  EXPECT_TRUE(Program()->Restore());
  ExpectAsBefore(mixed);
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(LockPolicies, EndingTheSessionRestoresFirst) {
  PutMixed();
  auto program = Program();
  program->Lock();
  struct Checking : platform::fake::FakeSessionControl {
    std::function<void()> check;
    bool EndSession(platform::SessionEnd how, bool force) override {
      check();
      return FakeSessionControl::EndSession(how, force);
    }
  } inner;
  inner.check = [this] { ExpectAsBefore(mixed); };
  RestoringSessionControl session(inner, *program);
  EXPECT_TRUE(session.EndSession(platform::SessionEnd::LogOff, true));
  EXPECT_EQ(inner.requests.size(), 1u);
}

TEST_F(LockPolicies, BadJournalsRestoreWhatTheyCanAndSaySo) {
  struct Case {
    const char* name;
    std::function<void(FakeRegistry&)> journal;  // written over a lock-down's journal
    bool restored;                               // DisableTaskMgr back to 0
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"empty",
       [](FakeRegistry& r) {
         r.DeleteKey(kUser, kJournalKey);
         r.OpenKey(kUser, kJournalKey, true);
       },
       false, "empty"},
      {"without version",
       [](FakeRegistry& r) {
         r.OpenKey(kUser, kJournalKey, false)->DeleteValue(kJournalVersionValue);
       },
       true, "cut short"},
      {"of another version",
       [](FakeRegistry& r) { r.Put(kUser, kJournalKey, kJournalVersionValue, Dword(2)); }, true,
       "version 2"},
      {"an entry cut short",
       [](FakeRegistry& r) { r.Put(kUser, kJournalKey, "DisableTaskMgr", Sz("dwo")); }, false,
       "DisableTaskMgr: the journal's entry cannot be read"},
      {"an entry of another type",
       [](FakeRegistry& r) { r.Put(kUser, kJournalKey, "DisableTaskMgr", Dword(0)); }, false,
       "DisableTaskMgr: the journal's entry cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRegistry fresh;
    registry = fresh;
    log.clear();
    PutMixed();
    Program()->Lock();
    c.journal(registry);
    EXPECT_TRUE(Program()->Restore());
    EXPECT_TRUE(Logged(c.logged)) << (log.empty() ? "no log line" : log.front());
    EXPECT_EQ(Policy(kLockPolicies[0])->number, c.restored ? 0 : 1);
    EXPECT_FALSE(registry.HasKey(kUser, kJournalKey));
    EXPECT_EQ(RunOnce(), nullptr);
  }

  // A journal that is missing: nothing to do. The program that locked says so when its
  // policies are still set, and not when the other program restored them first.
  FakeRegistry fresh;
  registry = fresh;
  log.clear();
  EXPECT_TRUE(Program()->Restore());
  EXPECT_TRUE(log.empty());
  auto program = Program();
  program->Lock();
  EXPECT_TRUE(Program()->Restore());
  EXPECT_TRUE(program->Restore());
  EXPECT_TRUE(log.empty()) << log.front();
  program->Lock();
  registry.DeleteKey(kUser, kJournalKey);
  EXPECT_TRUE(program->Restore());
  EXPECT_TRUE(
      Logged("the journal is missing: DisableTaskMgr, DisableLockWorkstation, "
             "DisableChangePassword, NoLogoff left as the lock-down set them"));
}

TEST_F(LockPolicies, KeysThatCannotBeWrittenLeaveTheirPoliciesAloneAndTheOthersLock) {
  PutMixed();
  registry.Deny(kUser, kSystemPoliciesKey);
  auto program = Program();
  program->Lock();
  EXPECT_EQ(Policy(kLockPolicies[3])->number, 1) << "NoLogoff is set";
  EXPECT_NE(Journal("NoLogoff"), nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Journal(kLockPolicies[i].name), nullptr) << kLockPolicies[i].name;
    EXPECT_TRUE(Logged(std::string(kLockPolicies[i].name) + " is not set"));
  }
  EXPECT_TRUE(program->Restore());
  EXPECT_EQ(Policy(kLockPolicies[3])->number, -2);

  // A value of a type the journal cannot hold is not touched either.
  FakeRegistry fresh;
  registry = fresh;
  Put(kLockPolicies[0], Value{RegValueType::Binary, "\x01", 0});
  Program()->Lock();
  EXPECT_EQ(Policy(kLockPolicies[0])->type, RegValueType::Binary);
  EXPECT_EQ(Journal("DisableTaskMgr"), nullptr);
  EXPECT_TRUE(Logged("type the journal cannot hold"));

  // Without a journal, nothing at all is set.
  FakeRegistry denied;
  registry = denied;
  registry.Deny(kUser, kJournalKey);
  log.clear();
  Program()->Lock();
  for (const LockPolicy& policy : kLockPolicies) EXPECT_EQ(Policy(policy), nullptr);
  EXPECT_EQ(RunOnce(), nullptr);
  EXPECT_TRUE(Logged("no policy is set"));
}

TEST_F(LockPolicies, APolicyThatCannotBeRestoredStaysInTheJournalWithItsRunOnceEntry) {
  PutMixed();
  Program()->Lock();
  registry.Put(kUser, kRunOnceKey, kRunOnceValue, Sz("gone"));  // as the sign-on removes it
  registry.Deny(kUser, kExplorerPoliciesKey);
  EXPECT_FALSE(Program()->Restore());
  EXPECT_TRUE(Logged("NoLogoff could not be restored"));
  EXPECT_EQ(Journal("NoLogoff")->text, "dword:4294967294");
  EXPECT_EQ(Journal("DisableTaskMgr"), nullptr) << "restored, so off the journal";
  EXPECT_EQ(Policy(kLockPolicies[0])->number, 0);
  EXPECT_EQ(RunOnce()->text, kCommand);
}

TEST_F(LockPolicies, OnlyTheShortcutsOfFeaturesThatAreOffAreTakenAndTheyComeBack) {
  shortcuts.states[AccessFeature::StickyKeys] = {false, true};   // off, shortcut on: taken
  shortcuts.states[AccessFeature::FilterKeys] = {true, true};    // on: left alone
  shortcuts.states[AccessFeature::ToggleKeys] = {false, false};  // nothing to take
  const auto before = shortcuts.states;
  auto program = Program();
  program->Lock();
  EXPECT_EQ(shortcuts.changes,
            (std::vector<std::pair<AccessFeature, bool>>{{AccessFeature::StickyKeys, false}}));
  EXPECT_EQ(Journal(kJournalHotKeysValue)->text, "StickyKeys");
  EXPECT_TRUE(program->Restore());
  EXPECT_EQ(shortcuts.states, before);

  // Killed in between: the next start gives the shortcut back.
  Program()->Lock();
  EXPECT_FALSE(shortcuts.states[AccessFeature::StickyKeys].hotKeyOn);
  EXPECT_TRUE(Program()->Restore());
  EXPECT_EQ(shortcuts.states, before);
}

TEST_F(LockPolicies, ShortcutsThatCannotBeReadOrChangedAreLeftAndSaidSo) {
  for (const AccessFeature f :
       {AccessFeature::StickyKeys, AccessFeature::FilterKeys, AccessFeature::ToggleKeys})
    shortcuts.states[f] = {false, true};
  shortcuts.unreadable.insert(AccessFeature::FilterKeys);
  shortcuts.refused.insert(AccessFeature::ToggleKeys);
  auto program = Program();
  program->Lock();
  EXPECT_EQ(shortcuts.changes,
            (std::vector<std::pair<AccessFeature, bool>>{{AccessFeature::StickyKeys, false}}));
  EXPECT_TRUE(Logged("FilterKeys: its settings cannot be read"));
  EXPECT_TRUE(Logged("ToggleKeys: the shortcut could not be turned off"));
  EXPECT_TRUE(program->Restore()) << "a shortcut lasts only for the session: not kept";
  EXPECT_TRUE(shortcuts.states[AccessFeature::StickyKeys].hotKeyOn);
  EXPECT_FALSE(registry.HasKey(kUser, kJournalKey));
}

TEST_F(LockPolicies, AStartThatFindsPoliciesLeftSetReportsItsRestoreInTheEventLog) {
  // Nothing left: no event.
  platform::fake::FakeEventLog events;
  EXPECT_TRUE(RestoreLeftBehind(*Program(), events, "QM_PELTO.exe"));
  EXPECT_TRUE(events.events.empty());

  // Left by a lock-down that was killed: restored, and said so.
  PutMixed();
  Program()->Lock();
  EXPECT_TRUE(RestoreLeftBehind(*Program(), events, "QM_PELTO.exe"));
  ExpectAsBefore(mixed);
  ASSERT_EQ(events.Codes(), std::vector<uint16_t>{platform::events::kPoliciesRestored.code});
  EXPECT_EQ(events.events[0].inserts, std::vector<std::string>{"QM_PELTO.exe"});

  // One that cannot be put back: the error, naming the log that says which.
  Program()->Lock();
  registry.Deny(kUser, kExplorerPoliciesKey);
  events.events.clear();
  EXPECT_FALSE(RestoreLeftBehind(*Program(), events, "QM_PELTO_SD.exe /restore"));
  ASSERT_EQ(events.Codes(), std::vector<uint16_t>{platform::events::kPoliciesNotRestored.code});
  EXPECT_EQ(events.events[0].inserts,
            (std::vector<std::string>{"QM_PELTO_SD.exe /restore", kLogFileName}));
}

TEST(RestoreStart, TheSwitchTheCommandAndARunningLockDown) {
  EXPECT_EQ(RestoreCommand("C:\\Program Files\\PELTO"),
            "\"C:\\Program Files\\PELTO\\QM_PELTO_SD.exe\" /restore");
  EXPECT_EQ(FolderOf("C:\\PELTO\\QM_PELTO.exe"), "C:\\PELTO");
  EXPECT_TRUE(IsRestoreSwitch({"/restore"}));
  EXPECT_TRUE(IsRestoreSwitch({"/RESTORE"}));
  for (const std::vector<std::string>& other :
       std::vector<std::vector<std::string>>{{}, {"/restor"}, {"/restore", "x"}, {"restore"}})
    EXPECT_FALSE(IsRestoreSwitch(other));

  platform::fake::FakeDesktop desktop;
  EXPECT_FALSE(LockdownRunning(desktop));
  desktop.Add("TfrmSDMain", "Wardlock");
  EXPECT_TRUE(LockdownRunning(desktop));
}

}  // namespace
}  // namespace lockdown
