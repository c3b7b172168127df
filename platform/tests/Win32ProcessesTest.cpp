#include "platform/win32/Win32Processes.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

TEST(Win32Processes, StartsAProgramWaitsAndClosesItsHandles) {
  Win32Processes processes;
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  const auto started =
      processes.Create(std::string(folder) + "\\hostname.exe", ShowState::NoActivate);
  ASSERT_TRUE(started.has_value());
  processes.WaitForInputIdle(*started);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(started->process), 60000), WAIT_OBJECT_0);
  DWORD flags = 0;
  ASSERT_TRUE(GetHandleInformation(reinterpret_cast<HANDLE>(started->thread), &flags));
  processes.CloseHandles(*started);
  // Both handles are gone: the system no longer knows them. Both are asked before a failure
  // is written, since writing it may take a handle value that was just given back.
  const bool processKnown =
      GetHandleInformation(reinterpret_cast<HANDLE>(started->process), &flags);
  const bool threadKnown = GetHandleInformation(reinterpret_cast<HANDLE>(started->thread), &flags);
  EXPECT_FALSE(processKnown);
  EXPECT_FALSE(threadKnown);
}

TEST(Win32Processes, AMissingProgramIsNotStarted) {
  Win32Processes processes;
  EXPECT_FALSE(processes.Create("C:\\no\\such\\folder\\Tessiq.Exe", ShowState::NoActivate));
}

}  // namespace
}  // namespace platform::win32
