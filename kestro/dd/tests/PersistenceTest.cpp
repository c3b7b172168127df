// The database file keeps the entries and the dictionary across restarts of the server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "kestro/dd/Procedures.h"
#include "kestro/dd/Seed.h"

namespace kestro::dd {
namespace {

class TempFile {
 public:
  TempFile() {
    char name[] = "/tmp/kestro_dd_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~TempFile() {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
      std::remove((path_ + suffix).c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(Persistence, EntriesAndTheDictionarySurviveAReopen) {
  TempFile file;
  int64_t record = 0;
  {
    Database db(file.Path());
    SeedDemo(db, {{1, "KESTRO,CLINICIAN"}}, 50);
    record = std::stoll(Dispatch(db, DdRequest{"JVAPI NEW PEL", {}}, DdCaller{1}).lines.at(1));
    db.SetValue("604", record, ".11", "1");
  }
  Dictionary other;  // a reopened file keeps its own dictionary, not the one offered
  Database db(file.Path(), other);
  EXPECT_EQ(db.Count("200"), 51);
  EXPECT_EQ(db.Value("604", record, ".11"), "1");
  SeedDemo(db, {{1, "KESTRO,CLINICIAN"}}, 50);  // seeding again keeps what is there
  EXPECT_EQ(db.Count("200"), 51);
  EXPECT_TRUE(db.Exists("604", record));

  const Dictionary standard = Dictionary::Standard();
  ASSERT_EQ(db.Dict().Files().size(), standard.Files().size());
  for (const auto& [number, expected] : standard.Files()) {
    const FileDef* loaded = db.Dict().File(number);
    ASSERT_NE(loaded, nullptr) << number;
    EXPECT_EQ(loaded->name, expected.name);
    EXPECT_EQ(loaded->nameField, expected.nameField);
    ASSERT_EQ(loaded->fields.size(), expected.fields.size()) << number;
    for (size_t i = 0; i < expected.fields.size(); ++i) {
      const FieldDef& a = loaded->fields[i];
      const FieldDef& b = expected.fields[i];
      EXPECT_TRUE(a.number == b.number && a.label == b.label && a.type == b.type &&
                  a.minLength == b.minLength && a.maxLength == b.maxLength && a.low == b.low &&
                  a.high == b.high && a.decimals == b.decimals && a.codes == b.codes &&
                  a.pointsTo == b.pointsTo && a.pointerScreen == b.pointerScreen &&
                  a.required == b.required && a.allowsUnanswered == b.allowsUnanswered &&
                  a.zeroPiece == b.zeroPiece && a.help == b.help)
          << number << " " << b.number;
    }
  }
}

TEST(Persistence, ACopyStartsFromTheSourceAndWhatItFilesStaysInIt) {
  Database seeded(":memory:");
  SeedDemo(seeded, {{1, "KESTRO,CLINICIAN"}}, 20);
  Dictionary empty;
  Database copy(":memory:", empty);
  ASSERT_EQ(copy.Dict().File("604"), nullptr);
  for (int round = 0; round < 2; ++round) {
    copy.CopyFrom(seeded);
    EXPECT_EQ(copy.Count("200"), 21);
    EXPECT_EQ(copy.Count("604"), 0);
    ASSERT_NE(copy.Dict().File("604"), nullptr);
    // The copy's cached statements still work after the copy replaced the tables under them.
    const DdReply filed = Dispatch(copy, DdRequest{"JVAPI NEW PEL", {}}, DdCaller{1});
    EXPECT_EQ(filed.lines.at(1), "1");
    EXPECT_EQ(copy.Count("604"), 1);
  }
  EXPECT_EQ(seeded.Count("604"), 0);
}

}  // namespace
}  // namespace kestro::dd
