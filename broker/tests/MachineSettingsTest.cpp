#include <gtest/gtest.h>

#include <optional>

#include "broker/MachineSettings.h"
#include "platform/fake/FakeRegistry.h"

namespace broker {
namespace {

using platform::RegValueType;
using platform::RootKey;
using platform::fake::FakeRegistry;

const char* const kPolicyKey = "Software\\Policies\\Kestro\\Broker";

TEST(PolicyKeyOf, PutsThePoliciesBranchBelowSoftware) {
  EXPECT_EQ(PolicyKeyOf(kBrokerKey), kPolicyKey);
  EXPECT_EQ(PolicyKeyOf(kSignonKey), "Software\\Policies\\Kestro\\Signon");
}

struct Case {
  const char* what;
  std::optional<platform::MemoryRegistry::Value> policy;
  std::optional<platform::MemoryRegistry::Value> local;
  const char* expected;
  const char* localAfter;  // nullptr: no local value afterwards
};

TEST(ReadMachineSetting, ThePolicyWinsAndTheLocalValueOrDefaultStandsIn) {
  const Case cases[] = {
      {"policy text over local",
       {{RegValueType::String, "gp-host", 0}},
       {{RegValueType::String, "msi-host", 0}},
       "gp-host",
       "msi-host"},
      {"policy text, nothing local: the default is not written",
       {{RegValueType::String, "gp", 0}},
       std::nullopt,
       "gp",
       nullptr},
      {"policy as a double word",
       {{RegValueType::Integer, "", 9300}},
       std::nullopt,
       "9300",
       nullptr},
      {"empty policy text falls through",
       {{RegValueType::String, "", 0}},
       {{RegValueType::String, "msi-host", 0}},
       "msi-host",
       "msi-host"},
      {"a binary policy value is passed over",
       {{RegValueType::Binary, "x", 0}},
       std::nullopt,
       "BROKERSERVER",
       "BROKERSERVER"},
      {"nothing anywhere: the default, written locally", std::nullopt, std::nullopt, "BROKERSERVER",
       "BROKERSERVER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeRegistry reg;
    if (c.policy) reg.Put(RootKey::LocalMachine, kPolicyKey, "Server", *c.policy);
    if (c.local) reg.Put(RootKey::LocalMachine, kBrokerKey, "Server", *c.local);
    EXPECT_EQ(ReadMachineSetting(reg, kServerSetting), c.expected);
    const auto key = reg.OpenKeyReadOnly(RootKey::LocalMachine, kBrokerKey);
    if (c.localAfter == nullptr) {
      EXPECT_TRUE(key == nullptr || !key->ValueExists("Server"));
    } else {
      ASSERT_NE(key, nullptr);
      EXPECT_EQ(key->ReadString("Server"), c.localAfter);
    }
  }
}

TEST(ReadMachineSetting, AValueWithoutDefaultIsNeverWritten) {
  FakeRegistry reg;
  EXPECT_EQ(ReadMachineSetting(reg, kPipelineValidationSetting), "");
  EXPECT_EQ(reg.writes, 0);
  reg.Put(RootKey::LocalMachine, kPolicyKey, "PipelineValidation", {RegValueType::String, "1", 0});
  EXPECT_EQ(ReadMachineSetting(reg, kPipelineValidationSetting), "1");
}

TEST(MachineSettings, EachValueIsListedOnceAndNumbersCarryTheirRange) {
  for (const MachineSetting* a : kMachineSettings) {
    SCOPED_TRACE(a->name);
    int same = 0;
    for (const MachineSetting* b : kMachineSettings)
      if (std::string(a->key) == b->key && std::string(a->name) == b->name) ++same;
    EXPECT_EQ(same, 1);
    if (a->kind == SettingKind::Number) {
      EXPECT_LT(a->minimum, a->maximum);
    }
  }
}

}  // namespace
}  // namespace broker
