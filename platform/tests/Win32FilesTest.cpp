// The real files port on a folder of its own under the system's temporary folder.
#include "platform/win32/Win32Files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::win32 {
namespace {

class Win32FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    folder = std::string(temp) + "qm_files_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  void TearDown() override {
    WIN32_FIND_DATAA found;
    const HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileA((folder + found.cFileName).c_str());
      } while (FindNextFileA(h, &found));
      FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
  }
  int FilesInFolder() {
    int n = 0;
    WIN32_FIND_DATAA found;
    const HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) ++n;
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return n;
  }
  Win32Files files;
  std::string folder;
};

TEST_F(Win32FilesTest, WritesReplaceTheOldFileAndLeaveNothingBeside) {
  const std::string path = folder + "KestroInput.txt";
  ASSERT_TRUE(files.WriteReplacing(path, "old\r\n"));
  ASSERT_TRUE(files.WriteReplacing(path, std::string("new\0bytes\r\n", 11)));
  EXPECT_EQ(files.Read(path, 100), std::string("new\0bytes\r\n", 11));
  EXPECT_EQ(FilesInFolder(), 1);                 // the temporary file became the target
  EXPECT_EQ(files.Read(path, 5), std::nullopt);  // larger than allowed
  EXPECT_TRUE(files.Exists(path));
  EXPECT_FALSE(files.Exists(folder + "missing.txt"));
  EXPECT_FALSE(files.Exists(folder.substr(0, folder.size() - 1)));  // a folder is no file
}

TEST_F(Win32FilesTest, AWriteIntoAMissingFolderFailsAndChangesNothing) {
  EXPECT_FALSE(files.WriteReplacing(folder + "no such folder\\x.txt", "x"));
  EXPECT_EQ(FilesInFolder(), 0);
}

TEST_F(Win32FilesTest, MovesOnlyOntoAFreeNameAndDeletes) {
  const std::string a = folder + "a.txt", b = folder + "b.txt";
  ASSERT_TRUE(files.WriteReplacing(a, "A"));
  ASSERT_TRUE(files.WriteReplacing(b, "B"));
  EXPECT_FALSE(files.Move(a, b));
  EXPECT_EQ(files.Read(b, 10), "B");
  EXPECT_TRUE(files.Delete(b));
  EXPECT_FALSE(files.Delete(b));
  EXPECT_TRUE(files.Move(a, b));
  EXPECT_EQ(files.Read(b, 10), "A");
  EXPECT_FALSE(files.Exists(a));
}

TEST_F(Win32FilesTest, ReadsInBlocksWithWritingDenied) {
  const std::string path = folder + "blocks.bin";
  ASSERT_TRUE(files.WriteReplacing(path, std::string(10, 'x')));
  std::vector<size_t> counts;
  bool writerRefused = false;
  EXPECT_TRUE(files.ReadBlocks(path, 5, [&](const char*, size_t count) {
    counts.push_back(count);
    const HANDLE writer =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    writerRefused = writer == INVALID_HANDLE_VALUE;
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  }));
  EXPECT_EQ(counts, (std::vector<size_t>{5, 5, 0}));
  EXPECT_TRUE(writerRefused);
  EXPECT_FALSE(files.ReadBlocks(folder + "missing.bin", 5, [](const char*, size_t) {}));
}

TEST_F(Win32FilesTest, GivesTheExecutableAndTheLocalModificationTime) {
  const std::string exe = files.ExecutablePath();
  EXPECT_TRUE(files.Exists(exe)) << exe;
  const std::string path = folder + "dated.txt";
  ASSERT_TRUE(files.WriteReplacing(path, "x"));
  SYSTEMTIME now;
  GetLocalTime(&now);
  const auto written = files.LastWriteTime(path);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->year, now.wYear);
  EXPECT_EQ(written->month, now.wMonth);
  // Within the hour of the local clock (a test that starts just before the full hour may see
  // the next one).
  EXPECT_LE(std::abs((written->hour * 60 + written->minute) - (now.wHour * 60 + now.wMinute)), 61);
  EXPECT_EQ(files.LastWriteTime(folder + "missing.txt"), std::nullopt);
}

}  // namespace
}  // namespace platform::win32
