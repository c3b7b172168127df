// The registry string settings against the real registry of the Wine prefix.
#include <gtest/gtest.h>

#include "broker/RegistryStrings.h"
#include "platform/win32/Win32Registry.h"

namespace broker {
namespace {

using platform::RootKey;

// ctest runs the cases in parallel processes: each works in a key of its own.
std::string TestKey() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string("Software\\Kestro\\QMTest\\") + info->test_suite_name() + "." + info->name();
}

class RegistryStringsWin32 : public ::testing::Test {
 protected:
  std::string key_ = TestKey();
  void TearDown() override {
    reg.DeleteKey(RootKey::LocalMachine, key_);
    reg.DeleteKey(RootKey::CurrentUser, key_);
  }
  platform::win32::Win32Registry reg;
};

TEST_F(RegistryStringsWin32, WrittenValuesReadBackUnderBothRootsAndMissingOnesReadEmpty) {
  EXPECT_EQ(RegReadStr(reg, RootKey::LocalMachine, key_, "Server"), "");
  RegWriteStr(reg, RootKey::LocalMachine, key_, "Server", "127.0.0.1");
  RegWriteStr(reg, RootKey::CurrentUser, key_, "Server", "user value");
  EXPECT_EQ(RegReadStr(reg, RootKey::LocalMachine, key_, "Server"), "127.0.0.1");
  EXPECT_EQ(RegReadStr(reg, RootKey::CurrentUser, key_, "Server"), "user value");
  EXPECT_EQ(RegReadStr(reg, RootKey::LocalMachine, key_, "Missing"), "");
}

TEST_F(RegistryStringsWin32, DefaultIsStoredOnFirstRead) {
  EXPECT_EQ(RegReadStrDefault(reg, RootKey::LocalMachine, key_, "ListenerPort", "9200"), "9200");
  auto key = reg.OpenKeyReadOnly(RootKey::LocalMachine, key_);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->ReadString("ListenerPort"), "9200");
  RegWriteStr(reg, RootKey::LocalMachine, key_, "ListenerPort", "9300");
  EXPECT_EQ(RegReadStrDefault(reg, RootKey::LocalMachine, key_, "ListenerPort", "9200"), "9300");
}

TEST_F(RegistryStringsWin32, AnIntegerValueRaisesTheReadError) {
  reg.OpenKey(RootKey::LocalMachine, key_, true)->WriteInteger("Port", 9200);
  EXPECT_THROW(RegReadStr(reg, RootKey::LocalMachine, key_, "Port"), platform::ERegistryException);
}

}  // namespace
}  // namespace broker
