// The logic of the small windows: the checksum and the about text, the splash's minimum time,
// and the reading of the results file's lines.
#include <gtest/gtest.h>

#include <vector>

#include "base/StringList.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"
#include "session/AboutText.h"
#include "session/Crc32.h"
#include "session/ResultsFile.h"
#include "session/SplashTimer.h"

namespace session {
namespace {

// The checksum bit by bit, without a table: an independent second opinion.
uint32_t BitwiseCrc(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST(FileCRC32, IsTheCommonChecksumReadInBlocks) {
  platform::fake::FakeFiles files;
  files.Put("abc", "abc");
  files.Put("empty", "");
  std::string block(kCrcBlockSize, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 + 3);
  files.Put("block", block);
  files.Put("more", block + block + "xyz");

  EXPECT_EQ(FileCRC32(files, "abc"), 891568578u);
  EXPECT_EQ(FileCRC32(files, "empty"), 0u);
  files.blockReads = 0;
  EXPECT_EQ(FileCRC32(files, "block"), BitwiseCrc(block));
  EXPECT_EQ(files.blockReads, 2);  // the second read returns nothing
  EXPECT_EQ(FileCRC32(files, "more"), BitwiseCrc(block + block + "xyz"));
  EXPECT_EQ(FileCRC32(files, "missing"), 0u);
  files.unreadable.insert("abc");
  EXPECT_EQ(FileCRC32(files, "abc"), 0u);

  const uint32_t start = 0xFFFFFFFFu;
  EXPECT_EQ(UpdateCRC32(start, "abc", 0), start);
  EXPECT_EQ(UpdateCRC32(start, "abc", -5), start);
}

TEST(AboutText, HasTwentyLinesWithVersionDateAndChecksum) {
  platform::fake::FakeFiles files;
  platform::fake::FakeLocale locale("dd.MM.yyyy", "HH:mm:ss");
  files.now = base::TDateTime{2024, 3, 5, 16, 4, 59, 0};
  files.Put(files.executable, "abc");
  const std::string text = AboutText(files, locale, FileVersion{0x00010000u, 0x00030009u});
  base::TStringList lines;
  lines.SetText(text);
  ASSERT_EQ(lines.Count(), 20);
  EXPECT_NE(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(lines[0], "Peltora - Multimedia Version (PEL-TO) Kestro Interface");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Module Version: 1.0.3.9");
  EXPECT_EQ(lines[3], "Server Version: N/A");
  EXPECT_EQ(lines[4], "Client Patch Version: N/A");
  EXPECT_EQ(lines[6], "Compile Date: 05.03.2024 16:04:59");
  EXPECT_EQ(lines[7], "CRC: 891568578");
  for (int empty : {1, 8, 12, 14}) EXPECT_EQ(lines[empty], "") << empty;
  for (int filled : {5, 9, 10, 11, 13, 15, 16, 17, 18, 19}) EXPECT_NE(lines[filled], "") << filled;

  // No version resource, an unreadable file.
  files.unreadable.insert(platform::fake::FakeFiles::Key(files.executable));
  lines.SetText(AboutText(files, locale, std::nullopt));
  EXPECT_EQ(lines[2], "Module Version: ");
  EXPECT_EQ(lines[6], "Compile Date: ");
  EXPECT_EQ(lines[7], "CRC: 0");
  EXPECT_EQ(FormatVersion(FileVersion{0xFFFF0002u, 0x0000FFFFu}), "65535.2.0.65535");
}

TEST(TimedSplash, StaysUntilTheTimeHasPassedAcrossTheCounterWrap) {
  platform::fake::FakeClock clock;
  clock.ticks = 4294966000u;
  int pumps = 0, releases = 0;
  std::vector<uint32_t> left;
  // Each pump sleeps 700 ms at most, or less when less is left.
  TimedSplash splash(
      clock, clock.ticks,
      [&](uint32_t ms) {
        ++pumps;
        left.push_back(ms);
        clock.Advance(ms < 700 ? ms : 700);
      },
      [&] { ++releases; });
  EXPECT_EQ(TicksLeft(4294966000u, 704u, 2000), 0u);
  EXPECT_EQ(TicksLeft(4294966000u, 703u, 2000), 1u);
  splash.CloseSplashAfter(2000);
  EXPECT_EQ(clock.ticks, 704u);  // not a tick later than asked
  EXPECT_EQ(left, (std::vector<uint32_t>{2000, 1300, 600}));
  EXPECT_EQ(pumps, 3);
  EXPECT_EQ(releases, 1);
  splash.CloseSplashAfter(2000);  // already gone
  EXPECT_EQ(releases, 1);
}

TEST(TimedSplash, AnErrorWhileWaitingStillRemovesTheSplash) {
  platform::fake::FakeClock clock;
  int releases = 0;
  TimedSplash splash(
      clock, clock.ticks, [](uint32_t) { throw std::runtime_error("lost"); }, [&] { ++releases; });
  splash.CloseSplashAfter(2000);
  EXPECT_EQ(releases, 1);
}

TEST(SplitResults, SplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\nb\r\nc\r", {"a", "b", "c"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},  // LF then CR is two breaks
      {"\ta^b ", {"\ta^b "}},
      {"a\x1b[0m\x7f", {"a\x1b[0m\x7f"}},  // control characters are the filing's concern
      {std::string(1024, 'x'), {std::string(1024, 'x')}},
  };
  for (const Case& c : cases) {
    const ResultsLines r = SplitResults(c.bytes);
    EXPECT_EQ(r.refusal, "") << c.bytes;
    EXPECT_EQ(r.lines, c.lines) << c.bytes;
  }
  EXPECT_EQ(SplitResults(std::string(kMaxResultsBytes + 1, 'a')).refusal, "it is larger than 1 MB");
  EXPECT_EQ(SplitResults("a\r\n" + std::string(1025, 'x')).refusal,
            "line 2 is longer than 1024 characters");
  EXPECT_EQ(SplitResults(std::string("a\0b", 3)).refusal, "it holds NUL bytes");
  EXPECT_TRUE(SplitResults(std::string("a\0b", 3)).lines.empty());
}

}  // namespace
}  // namespace session
