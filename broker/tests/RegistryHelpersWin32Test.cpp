// The registry helpers against the real registry of the Wine prefix.
#include <gtest/gtest.h>

#include "broker/Helpers.h"
#include "platform/win32/Win32Registry.h"

namespace broker {
namespace {

using platform::RootKey;

const char* const kKey = "Software\\Kestro\\QMTest\\Helpers";

class RegistryHelpersWin32 : public ::testing::Test {
 protected:
  void TearDown() override {
    reg.DeleteKey(RootKey::LocalMachine, kKey);
    reg.DeleteKey(RootKey::CurrentUser, kKey);
  }
  platform::win32::Win32Registry reg;
};

TEST_F(RegistryHelpersWin32, WrittenValuesReadBackUnderBothRootsAndMissingOnesReadEmpty) {
  EXPECT_EQ(RegReadStr(reg, RootKey::LocalMachine, kKey, "Server"), "");
  RegWriteStr(reg, RootKey::LocalMachine, kKey, "Server", "127.0.0.1");
  RegWriteStr(reg, RootKey::CurrentUser, kKey, "Server", "user value");
  EXPECT_EQ(RegReadStr(reg, RootKey::LocalMachine, kKey, "Server"), "127.0.0.1");
  EXPECT_EQ(RegReadStr(reg, RootKey::CurrentUser, kKey, "Server"), "user value");
  EXPECT_EQ(RegReadStr(reg, RootKey::LocalMachine, kKey, "Missing"), "");
}

TEST_F(RegistryHelpersWin32, DefaultIsStoredOnFirstRead) {
  EXPECT_EQ(RegReadStrDefault(reg, RootKey::LocalMachine, kKey, "ListenerPort", "9200"), "9200");
  auto key = reg.OpenKeyReadOnly(RootKey::LocalMachine, kKey);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->ReadString("ListenerPort"), "9200");
  RegWriteStr(reg, RootKey::LocalMachine, kKey, "ListenerPort", "9300");
  EXPECT_EQ(RegReadStrDefault(reg, RootKey::LocalMachine, kKey, "ListenerPort", "9200"), "9300");
}

TEST_F(RegistryHelpersWin32, AnIntegerValueRaisesTheReadError) {
  reg.OpenKey(RootKey::LocalMachine, kKey, true)->WriteInteger("Port", 9200);
  EXPECT_THROW(RegReadStr(reg, RootKey::LocalMachine, kKey, "Port"), platform::ERegistryException);
}

}  // namespace
}  // namespace broker
