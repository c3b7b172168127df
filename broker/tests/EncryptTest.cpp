#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "broker/CodeRows.h"

namespace broker {
namespace {

TEST(CodeRows, EachRowIsAnOrderOfThePrintableCharactersWithoutTheCaret) {
  std::set<std::string_view> distinct;
  for (const auto row : CodeRows) {
    ASSERT_EQ(row.size(), static_cast<size_t>(kCodeRowLength));
    std::set<char> seen(row.begin(), row.end());
    EXPECT_EQ(seen.size(), row.size());
    EXPECT_EQ(seen.count('^'), 0u);
    for (char c : row) {
      EXPECT_GE(c, ' ');
      EXPECT_LE(c, '~');
    }
    distinct.insert(row);
  }
  EXPECT_EQ(distinct.size(), CodeRows.size());
}

// The server undoes the substitution with its own copy of these rows, so they must never change.
// Every test of Encrypt decodes with the table it encodes with, and only a fingerprint of the
// rows notices an edited one: a 64-bit FNV-1a over the rows in order, each ended by a line feed.
TEST(CodeRows, AreTheRowsTheServerHolds) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (const auto row : CodeRows) {
    for (const char c : std::string(row) + "\n") {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3u;
    }
  }
  EXPECT_EQ(hash, 0x046fb72511fbd377u);
}

TEST(Encrypt, AddsTwoDistinctMarkersAndTheServerDecodesIt) {
  for (const std::string& plain : {std::string(), std::string("DOC123"), std::string("a;b ~!\"\\"),
                                   std::string("QM BROKER1"), std::string(300, 'z')}) {
    for (int round = 0; round < 40; ++round) {
      const std::string code = Encrypt(plain);
      ASSERT_EQ(code.size(), plain.size() + 2);
      const char first = code.front();
      const char last = code.back();
      EXPECT_GE(first, ' ');
      EXPECT_LE(first, '3');
      EXPECT_GE(last, ' ');
      EXPECT_LE(last, '3');
      EXPECT_NE(first, last);
      EXPECT_EQ(code.find('^'), std::string::npos);
      std::string back;
      ASSERT_TRUE(Decrypt(code, back));
      EXPECT_EQ(back, plain);
    }
  }
}

TEST(Encrypt, KeepsCaretsAndControlCharactersAsTheyAre) {
  const std::string plain = "a^b\t";
  const std::string code = Encrypt(plain);
  EXPECT_EQ(code[2], '^');
  EXPECT_EQ(code[4], '\t');
  std::string back;
  ASSERT_TRUE(Decrypt(code, back));
  EXPECT_EQ(back, plain);
}

TEST(Encrypt, UsesEveryRowPairOverManyCalls) {
  std::set<std::string> results;
  std::set<char> markers;
  for (int i = 0; i < 2000; ++i) {
    const std::string code = Encrypt("X");
    results.insert(code);
    markers.insert(code.front());
  }
  EXPECT_EQ(markers.size(), static_cast<size_t>(kCodeRowCount));
  EXPECT_GT(results.size(), 100u);
}

TEST(Decrypt, RefusesTextsThatAreNoCode) {
  std::string plain = "left";
  EXPECT_FALSE(Decrypt("", plain));
  EXPECT_EQ(plain, "");
  EXPECT_FALSE(Decrypt("a", plain));
  EXPECT_FALSE(Decrypt("4abc ", plain));  // marker past the last row
  EXPECT_FALSE(Decrypt(std::string("\x01x "), plain));
  EXPECT_TRUE(Decrypt("  ", plain));
}

TEST(Translate, SubstitutesByPlaceAndLeavesOtherCharacters) {
  EXPECT_EQ(Translate("abcx", "abc", "xyz"), "xyzx");
  EXPECT_EQ(Translate("aa", "aa", "xy"), "xx");  // the first place counts
  EXPECT_EQ(Translate("", "abc", "xyz"), "");
  EXPECT_EQ(Translate("a^\x01\x80", "a^\x01\x80", "bcde"), "bcde");
  EXPECT_EQ(Translate("abc", "abc", "x"), "xbc");  // a short table never reads past its end
}

}  // namespace
}  // namespace broker
