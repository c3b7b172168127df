// Runs under Wine against the real registry of the prefix.
#include "platform/win32/Win32Registry.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

// ctest runs the cases in parallel processes: each works in a key of its own.
std::string TestKey() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string("Software\\Kestro\\QMTest\\") + info->test_suite_name() + "." + info->name();
}

class Win32RegistryTest : public ::testing::Test {
 protected:
  std::string key_ = TestKey();
  void TearDown() override {
    reg.DeleteKey(RootKey::LocalMachine, key_);
    reg.DeleteKey(RootKey::CurrentUser, key_);
  }
  Win32Registry reg;
};

TEST_F(Win32RegistryTest, WritesAndReadsBackStringsAndIntegersUnderBothRoots) {
  for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
    {
      auto key = reg.OpenKey(root, key_, true);
      ASSERT_NE(key, nullptr);
      key->WriteString("Text", "value with ^ and blanks");
      key->WriteString("Empty", "");
      key->WriteInteger("Number", -5);
    }
    auto key = reg.OpenKeyReadOnly(root, key_);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ReadString("Text"), "value with ^ and blanks");
    EXPECT_EQ(key->ReadString("Empty"), "");
    EXPECT_TRUE(key->ValueExists("Empty"));
    EXPECT_EQ(key->ReadInteger("Number"), -5);
    EXPECT_EQ(key->ReadString("Missing"), "");
    EXPECT_FALSE(key->ValueExists("Missing"));
  }
}

TEST_F(Win32RegistryTest, MissingKeysOpenOnlyWithCreation) {
  EXPECT_EQ(reg.OpenKeyReadOnly(RootKey::LocalMachine, key_), nullptr);
  EXPECT_EQ(reg.OpenKey(RootKey::LocalMachine, key_, false), nullptr);
  EXPECT_NE(reg.OpenKey(RootKey::LocalMachine, key_, true), nullptr);
  EXPECT_NE(reg.OpenKeyReadOnly(RootKey::LocalMachine, key_), nullptr);
}

TEST_F(Win32RegistryTest, ValuesOfAnotherTypeRaiseTheReadError) {
  HKEY raw = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &raw, nullptr),
            ERROR_SUCCESS);
  const BYTE bytes[3] = {1, 2, 3};
  RegSetValueExA(raw, "Binary", 0, REG_BINARY, bytes, sizeof(bytes));
  const DWORD number = 9;
  RegSetValueExA(raw, "Dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                 sizeof(number));
  RegSetValueExA(raw, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 4);
  RegCloseKey(raw);

  auto key = reg.OpenKeyReadOnly(RootKey::LocalMachine, key_);
  ASSERT_NE(key, nullptr);
  EXPECT_THROW(key->ReadString("Binary"), ERegistryException);
  EXPECT_THROW(key->ReadString("Dword"), ERegistryException);
  EXPECT_THROW(key->ReadInteger("Text"), ERegistryException);
  EXPECT_THROW(key->ReadInteger("Missing"), ERegistryException);
  try {
    key->ReadString("Dword");
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Invalid data type for 'Dword'");
  }
}

TEST_F(Win32RegistryTest, ReadsLongValuesWhole) {
  const std::string big(70000, 'q');
  reg.OpenKey(RootKey::CurrentUser, key_, true)->WriteString("Big", big);
  EXPECT_EQ(reg.OpenKeyReadOnly(RootKey::CurrentUser, key_)->ReadString("Big"), big);
}

TEST(Win32RegistryPolicies, ThePoliciesBranchIsReadWhereGroupPolicyWritesItInEitherBitness) {
  // Group Policy writes in the system's own view; a 32-bit program's ordinary reads of
  // Software go to WOW6432Node. Written here the way Group Policy does it, read as the
  // programs read it.
  const std::string path =
      "Software\\Policies\\Kestro\\QMTest\\" +
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
  HKEY raw = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                            KEY_WRITE | KEY_WOW64_64KEY, nullptr, &raw, nullptr),
            ERROR_SUCCESS);
  const char value[] = "gp-host";
  RegSetValueExA(raw, "Server", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
  RegCloseKey(raw);

  Win32Registry reg;
  const auto key = reg.OpenKeyReadOnly(RootKey::LocalMachine, path);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->ReadString("Server"), "gp-host");
  EXPECT_TRUE(reg.DeleteKey(RootKey::LocalMachine, path));
  EXPECT_EQ(reg.OpenKeyReadOnly(RootKey::LocalMachine, path), nullptr);
}

}  // namespace
}  // namespace platform::win32
