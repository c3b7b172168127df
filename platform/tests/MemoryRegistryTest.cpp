#include "platform/fake/FakeRegistry.h"

#include <gtest/gtest.h>

namespace platform::fake {
namespace {

TEST(MemoryRegistry, BehavesLikeTheSystemRegistryForKeysAndValues) {
  MemoryRegistry reg;
  EXPECT_EQ(reg.OpenKeyReadOnly(RootKey::LocalMachine, "Software\\X"), nullptr);
  EXPECT_EQ(reg.OpenKey(RootKey::LocalMachine, "Software\\X", false), nullptr);
  auto key = reg.OpenKey(RootKey::LocalMachine, "Software\\X", true);
  ASSERT_NE(key, nullptr);
  key->WriteString("Name", "v");
  key->WriteInteger("Count", 7);
  auto read = reg.OpenKeyReadOnly(RootKey::LocalMachine, "SOFTWARE\\x");  // case-insensitive
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->ReadString("name"), "v");
  EXPECT_EQ(read->ReadInteger("COUNT"), 7);
  EXPECT_EQ(read->ReadString("missing"), "");
  EXPECT_THROW(read->WriteString("a", "b"), ERegistryException);
  // The same path under another root is another key.
  EXPECT_EQ(reg.OpenKeyReadOnly(RootKey::CurrentUser, "Software\\X"), nullptr);
  EXPECT_TRUE(key->DeleteValue("NAME"));
  EXPECT_FALSE(read->ValueExists("Name"));
  EXPECT_TRUE(reg.DeleteKey(RootKey::LocalMachine, "\\software\\x\\"));
  EXPECT_EQ(reg.OpenKeyReadOnly(RootKey::LocalMachine, "Software\\X"), nullptr);
  EXPECT_EQ(read->ReadInteger("Count"), 7);  // a key open when it was deleted stays readable
}

TEST(FakeRegistry, ReadErrorsNameTheValue) {
  FakeRegistry reg;
  reg.Put(RootKey::LocalMachine, "K", "Num", {RegValueType::Integer, "", 3});
  reg.Put(RootKey::LocalMachine, "K", "Str", {RegValueType::String, "x", 0});
  auto key = reg.OpenKeyReadOnly(RootKey::LocalMachine, "K");
  try {
    key->ReadString("Num");
    ADD_FAILURE();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Invalid data type for 'Num'");
  }
  try {
    key->ReadInteger("Str");
    ADD_FAILURE();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Invalid data type for 'Str'");
  }
  try {
    key->ReadInteger("None");
    ADD_FAILURE();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Failed to get data for 'None'");
  }
}

TEST(FakeRegistry, DeniedKeysAndTheirSubkeysCannotBeOpened) {
  FakeRegistry reg;
  reg.Deny(RootKey::LocalMachine, "Software\\Locked");
  EXPECT_EQ(reg.OpenKey(RootKey::LocalMachine, "Software\\Locked", true), nullptr);
  EXPECT_EQ(reg.OpenKey(RootKey::LocalMachine, "Software\\Locked\\Sub", true), nullptr);
  EXPECT_NE(reg.OpenKey(RootKey::LocalMachine, "Software\\LockedNot", true), nullptr);
}

}  // namespace
}  // namespace platform::fake
