#include "platform/win32/LateBound.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

// A library that nothing in this program loads by itself: whether it is loaded shows whether
// the binding loaded it.
constexpr const char* kUnusedLibrary = "mapi32.dll";

TEST(Win32LateBound, LoadsTheLibraryAtTheFirstCallAndNotBefore) {
  ASSERT_EQ(GetModuleHandleA(kUnusedLibrary), nullptr);
  LateBound<decltype(&GetTickCount)> unused(kUnusedLibrary, "MAPIInitialize");
  EXPECT_EQ(GetModuleHandleA(kUnusedLibrary), nullptr);
  EXPECT_NE(unused.get(), nullptr);
  EXPECT_NE(GetModuleHandleA(kUnusedLibrary), nullptr);

  LateBound<decltype(&GetTickCount)> ticks("kernel32.dll", "GetTickCount");
  ASSERT_TRUE(static_cast<bool>(ticks));
  const DWORD before = GetTickCount();
  EXPECT_LT(ticks.get()() - before, 60000u);
}

TEST(Win32LateBound, AMissingLibraryOrFunctionIsNoFunction) {
  struct Case {
    const char* library;
    const char* name;
  };
  for (const Case& c :
       {Case{"qm-no-such-library.dll", "GetTickCount"}, Case{"kernel32.dll", "QmNoSuchFunction"}}) {
    LateBound<decltype(&GetTickCount)> missing(c.library, c.name);
    EXPECT_FALSE(static_cast<bool>(missing)) << c.library << " " << c.name;
    EXPECT_EQ(missing.get(), nullptr) << "asked again";
  }
}

}  // namespace
}  // namespace platform::win32
