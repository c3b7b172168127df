// The input file written for the interview, the refusal of values that would break it and of
// a new input over answers not yet filed, the folder and the clean-up.
#include "session/PELTOFile.h"

#include <gtest/gtest.h>

#include "base/Exception.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"

namespace session {
namespace {

class PELTOFileTest : public ::testing::Test {
 protected:
  InputValues Values() {
    return InputValues{server, "7", "42", [this] { return orderedBy; }, 3};
  }
  std::string server = "host1";
  std::string orderedBy = "42^KESTRO,CLINICIAN^CHIEF";
  platform::fake::FakeFiles files;
  platform::fake::FakeClock clock;
  platform::fake::FakeLocale locale;
  TPELTOSession session{files, "C:\\PELTO\\"};
  TPELTOFile file{session, files, clock, locale};
};

TEST_F(PELTOFileTest, WritesTheNineLinesOfTheHandOffByteForByte) {
  clock.now = base::TDateTime{2024, 3, 5, 9, 30, 0, 0};
  file.WriteInput(Values());
  EXPECT_EQ(file.FileName, "C:\\PELTO\\KestroInput.txt");
  EXPECT_EQ(files.Contents(file.FileName),
            "host1\r\n"
            "NAME^.02^`7^\r\n"
            "INTDATE^.05^3/5/2024^\r\n"
            "INTRCODE^.81^`42^\r\n"
            "ORDEREDBY^.09^`42^\r\n"
            "PROGRAM^2^`3^\r\n"
            "CLASS^.04^4^\r\n"
            "CONTACT^.07^3^\r\n"
            "SPECIAL^.11^N^\r\n");
}

TEST_F(PELTOFileTest, DatesTheInputMonthDayYearWhateverTheWorkstationsShortDate) {
  // The interview hands the date back as an answer, which the server reads month first; a
  // regional format could add pieces or lines, or name another day.
  clock.now = base::TDateTime{2024, 11, 5, 0, 0, 0, 0};
  for (const char* picture :
       {"M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd", "d/M/yyyy", "M^d^yyyy", "M'\r\n'd'/'yyyy"}) {
    SCOPED_TRACE(picture);
    locale.shortDate = picture;
    files.Delete(file.FileName);
    file.WriteInput(Values());
    base::TStringList lines;
    lines.SetText(*files.Contents(file.FileName));
    ASSERT_EQ(lines.Count(), 9);
    EXPECT_EQ(lines[2], "INTDATE^.05^11/5/2024^");
  }
}

TEST_F(PELTOFileTest, CleansUpFirstAndStopsBeforeWritingWhenNoPersonIsChosen) {
  files.Put("C:\\PELTO\\clients.txt", "x");
  InputValues v = Values();
  v.orderedByItem = []() -> std::string {
    throw base::EListError("List index out of bounds (-1)");
  };
  EXPECT_THROW(file.WriteInput(v), base::EListError);
  EXPECT_FALSE(files.Exists(file.FileName));
  EXPECT_FALSE(files.Exists("C:\\PELTO\\clients.txt"));
}

TEST_F(PELTOFileTest, AnswersWaitingToBeFiledAreNeverDeletedOrOverwritten) {
  files.Put(file.FileName, "answers of the last interview");
  files.Put("C:\\PELTO\\clients.txt", "x");
  for (const bool cleanUpAllowed : {true, false}) {
    session.CleanUpAllowed = cleanUpAllowed;
    try {
      file.WriteInput(Values());
      FAIL() << "written over";
    } catch (const base::Exception& e) {
      EXPECT_EQ(e.Message(),
                "The answers in \"C:\\PELTO\\KestroInput.txt\" have not been filed yet and are "
                "not overwritten.");
    }
    EXPECT_EQ(files.Contents(file.FileName), "answers of the last interview");
    EXPECT_TRUE(files.Exists("C:\\PELTO\\clients.txt"));
  }
}

TEST_F(PELTOFileTest, AFailedWriteIsAnErrorAndLeavesNoFile) {
  files.failWrites = true;
  try {
    file.WriteInput(Values());
    FAIL() << "no error";
  } catch (const base::Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"C:\\PELTO\\KestroInput.txt\".");
  }
  EXPECT_FALSE(files.Exists(file.FileName));
}

TEST_F(PELTOFileTest, RefusesValuesThatWouldAddLinesOrPieces) {
  EXPECT_EQ(TPELTOFile::RefusedInput(Values()), std::nullopt);
  struct Case {
    std::string InputValues::*field;
    std::string value;
    const char* expected;  // nullptr: accepted
  };
  const Case cases[] = {
      {&InputValues::patientIEN, "7\r\n8", "patient number given by DAXO contains a line break"},
      {&InputValues::patientIEN, "7\r", "patient number given by DAXO contains a line break"},
      {&InputValues::patientIEN, "7^8", "patient number given by DAXO contains a \"^\""},
      {&InputValues::userIEN, "\n42", "user number given by DAXO contains a line break"},
      {&InputValues::userIEN, "42^", "user number given by DAXO contains a \"^\""},
      {&InputValues::server, "host1\n", "server name given by DAXO contains a line break"},
      {&InputValues::server, "host^1", nullptr},  // the whole line is compared, never cut
      {&InputValues::patientIEN, "", nullptr},    // left to the start handler's own check
  };
  for (const Case& c : cases) {
    InputValues v = Values();
    v.*c.field = c.value;
    const auto refusal = TPELTOFile::RefusedInput(v);
    if (c.expected == nullptr) {
      EXPECT_EQ(refusal, std::nullopt) << c.value;
    } else {
      ASSERT_TRUE(refusal.has_value()) << c.value;
      EXPECT_NE(refusal->find(c.expected), std::string::npos) << *refusal;
      EXPECT_EQ(refusal->rfind("PEL-TO ERROR: ", 0), 0u);
    }
  }
}

TEST_F(PELTOFileTest, TheSessionKnowsItsFolderAndCleansUpOnlyWhenAllowed) {
  EXPECT_EQ(FolderOf("C:\\Program Files\\PELTO\\QM_PELTO.exe"), "C:\\Program Files\\PELTO\\");
  EXPECT_EQ(FolderOf("QM_PELTO.exe"), "");
  EXPECT_TRUE(session.InterviewFound);
  EXPECT_TRUE(session.CleanUpAllowed);
  EXPECT_EQ(TPELTOFile::ResultsFileNumber(), std::string("604"));
  files.Put(file.FileName, "x");
  files.Put("C:\\PELTO\\Clients.TXT", "x");
  EXPECT_TRUE(file.Exists());
  session.CleanUpAllowed = false;
  session.CleanUp();
  EXPECT_EQ(files.Paths().size(), 2u);
  session.CleanUpAllowed = true;
  files.undeletable.insert(platform::fake::FakeFiles::Key(file.FileName));
  session.CleanUp();  // a file that will not go is passed over
  EXPECT_TRUE(file.Exists());
  EXPECT_FALSE(files.Exists("C:\\PELTO\\clients.txt"));
}

}  // namespace
}  // namespace session
