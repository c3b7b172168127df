// The shell starter, the instance lock and the desktop's messages, atoms and window facts on
// the real system.
#include "platform/win32/Win32Starter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/win32/Win32Desktop.h"

namespace platform::win32 {
namespace {

std::string SystemFolder() {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\";
}

// A command file in a folder of its own, off the search path, that leaves a file behind when it
// has run: found only through the folder given, and done by the time the starter returns.
TEST(Win32Starter, OpensAFileNamedInItsFolderAndWaitsForTheProgram) {
  char temp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
  const std::string folder =
      std::string(temp) + "qm_starter_" + std::to_string(GetCurrentProcessId()) + "\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  const std::string script = folder + "qm_wait.cmd";
  const std::string left = folder + "waited.txt";
  DeleteFileA(left.c_str());  // from an earlier run that failed
  {
    std::ofstream out(script, std::ios::binary);
    out << "@echo done> waited.txt\r\n";
  }
  Win32Starter starter;
  StartRequest request;
  request.file = "qm_wait.cmd";
  request.folder = folder;
  request.show = ShowState::Minimized;
  request.wait = true;
  EXPECT_EQ(starter.Start(request), 0);
  EXPECT_NE(GetFileAttributesA(left.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the program had not run when the starter returned";
  DeleteFileA(left.c_str());
  DeleteFileA(script.c_str());
  RemoveDirectoryA(folder.c_str());
}

TEST(Win32Starter, AMissingFileIsReportedNotRaised) {
  Win32Starter starter;
  StartRequest request;
  request.file = "C:\\no\\such\\folder\\PELTO4.EXE";
  request.wait = true;
  const int error = starter.Start(request);
  EXPECT_TRUE(error == kStartFileNotFound || error == kStartPathNotFound) << error;
}

TEST(Win32InstanceLock, OnlyTheFirstHolderOfANameGetsIt) {
  const std::string name = "QM_TEST_" + std::to_string(GetCurrentProcessId()) + ".EXE";
  Win32InstanceLock first, second;
  EXPECT_TRUE(first.Acquire(name));
  EXPECT_FALSE(second.Acquire(name));
}

TEST(Win32Desktop, RegisteredMessagesAtomsAndWindowFacts) {
  Win32Desktop desktop;
  const uint32_t message = desktop.RegisterMessage("Kestro Event - Clinical");
  EXPECT_GE(message, 0xC000u);
  EXPECT_EQ(desktop.RegisterMessage("Kestro Event - Clinical"), message);

  const std::string name = "XPT^DAXO^" + std::string(245, '7');  // 254 characters
  const ATOM atom = GlobalAddAtomA(name.c_str());
  ASSERT_NE(atom, 0);
  EXPECT_EQ(desktop.GlobalAtomName(atom, 254), name);
  EXPECT_EQ(desktop.GlobalAtomName(atom, 9), "XPT^DAXO^");
  GlobalDeleteAtom(atom);
  // The atom table is the whole session's: another program may be given the freed number at
  // once, so a read of it is either nothing or another name, never ours.
  EXPECT_NE(desktop.GlobalAtomName(atom, 254), std::optional<std::string>(name));
  EXPECT_FALSE(desktop.GlobalAtomName(0, 254).has_value());

  const HWND top = CreateWindowExA(0, "STATIC", "top", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
  const HWND child = CreateWindowExA(0, "BUTTON", "child", WS_CHILD, 0, 0, 5, 5, top, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
  const auto id = [](HWND h) { return reinterpret_cast<WindowId>(h); };
  EXPECT_TRUE(desktop.IsTopLevel(id(top)));
  EXPECT_FALSE(desktop.IsTopLevel(id(child)));
  EXPECT_FALSE(desktop.IsTopLevel(0));
  EXPECT_EQ(desktop.ClassName(id(top)), "Static");
  EXPECT_EQ(desktop.ClassName(0), "");
  ShowWindow(top, SW_SHOWMINNOACTIVE);
  EXPECT_TRUE(desktop.IsMinimized(id(top)));
  desktop.Restore(id(top));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (IsIconic(top) && std::chrono::steady_clock::now() < until) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Sleep(10);
  }
  EXPECT_FALSE(desktop.IsMinimized(id(top)));

  char own[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, own, MAX_PATH);
  const std::string ownPath = own;
  EXPECT_EQ(desktop.ExecutableName(id(top)), ownPath.substr(ownPath.find_last_of('\\') + 1));
  EXPECT_EQ(desktop.ExecutableName(0), "");
  DestroyWindow(top);
}

TEST(Win32Starter, KeptProgramsAreWaitedOnUntilTheFirstOfTwoEnds) {
  Win32Starter starter;
  StartRequest stays;
  stays.file = "notepad.exe";  // stays until it is ended
  stays.folder = SystemFolder();
  stays.show = ShowState::Minimized;
  StartedRef staying = 0, quick = 0;
  ASSERT_EQ(starter.StartKept(stays, staying), 0);
  ASSERT_NE(staying, 0u);
  StartRequest ends = stays;
  ends.file = "hostname.exe";
  ends.wait = true;  // not looked at: the start returns at once all the same
  ASSERT_EQ(starter.StartKept(ends, quick), 0);
  EXPECT_EQ(starter.WaitFirstEnded(staying, quick), 1);
  EXPECT_EQ(starter.WaitFirstEnded(quick, staying), 0);
  TerminateProcess(reinterpret_cast<HANDLE>(staying), 0);
  EXPECT_EQ(starter.WaitFirstEnded(0, staying), 1);
  EXPECT_EQ(starter.WaitFirstEnded(0, 0), 0);
  starter.Release(staying);
  starter.Release(quick);

  StartRequest missing;
  missing.file = "C:\\no\\such\\folder\\PELTO4.EXE";
  StartedRef none = 0;
  EXPECT_NE(starter.StartKept(missing, none), 0);
  EXPECT_EQ(none, 0u);
}

}  // namespace
}  // namespace platform::win32
