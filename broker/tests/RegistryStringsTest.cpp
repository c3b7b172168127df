#include <gtest/gtest.h>

#include "broker/RegistryStrings.h"
#include "platform/fake/FakeRegistry.h"

namespace broker {
namespace {

using platform::RegValueType;
using platform::RootKey;
using platform::fake::FakeRegistry;

const char* const kKey = "Software\\Kestro\\Broker";

TEST(RegReadStr, MissingKeyOrValueReadsEmpty) {
  FakeRegistry reg;
  EXPECT_EQ(RegReadStr(reg, RootKey::LocalMachine, kKey, "Server"), "");
  reg.Put(RootKey::LocalMachine, kKey, "Other", {RegValueType::String, "x", 0});
  EXPECT_EQ(RegReadStr(reg, RootKey::LocalMachine, kKey, "Server"), "");
  EXPECT_EQ(reg.writes, 0);
}

TEST(RegReadStr, AValueOfAnotherTypeRaisesTheReadError) {
  FakeRegistry reg;
  reg.Put(RootKey::LocalMachine, kKey, "Port", {RegValueType::Integer, "", 9200});
  EXPECT_THROW(RegReadStr(reg, RootKey::LocalMachine, kKey, "Port"), platform::ERegistryException);
  EXPECT_THROW(RegReadStrDefault(reg, RootKey::LocalMachine, kKey, "Port", "9200"),
               platform::ERegistryException);
}

TEST(RegWriteStr, CreatesTheKeyOrSkipsSilentlyWhenDenied) {
  FakeRegistry reg;
  RegWriteStr(reg, RootKey::LocalMachine, kKey, "Server", "host1");
  EXPECT_EQ(RegReadStr(reg, RootKey::LocalMachine, kKey, "Server"), "host1");
  reg.Deny(RootKey::LocalMachine, "Software\\Locked");
  RegWriteStr(reg, RootKey::LocalMachine, "Software\\Locked", "Server", "x");
  EXPECT_FALSE(reg.HasKey(RootKey::LocalMachine, "Software\\Locked"));
  EXPECT_EQ(RegReadStrDefault(reg, RootKey::LocalMachine, "Software\\Locked", "Server", "d"), "d");
}

TEST(RegReadStrDefault, StoresTheDefaultForMissingAndEmptyValues) {
  FakeRegistry reg;
  EXPECT_EQ(RegReadStrDefault(reg, RootKey::LocalMachine, kKey, "ListenerPort", "9200"), "9200");
  ASSERT_NE(reg.Find(RootKey::LocalMachine, kKey, "ListenerPort"), nullptr);
  EXPECT_EQ(reg.Find(RootKey::LocalMachine, kKey, "ListenerPort")->text, "9200");

  reg.Put(RootKey::LocalMachine, kKey, "Empty", {RegValueType::String, "", 0});
  EXPECT_EQ(RegReadStrDefault(reg, RootKey::LocalMachine, kKey, "Empty", "d"), "d");
  EXPECT_EQ(reg.Find(RootKey::LocalMachine, kKey, "Empty")->text, "d");

  reg.Put(RootKey::LocalMachine, kKey, "Set", {RegValueType::String, "kept", 0});
  const int before = reg.writes;
  EXPECT_EQ(RegReadStrDefault(reg, RootKey::LocalMachine, kKey, "Set", "d"), "kept");
  EXPECT_EQ(reg.writes, before);
}

}  // namespace
}  // namespace broker
