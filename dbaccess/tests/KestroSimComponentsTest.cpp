// The data-dictionary components through a real broker against kestro-sim on 127.0.0.1: the
// look-ups of the main window, the validation and filing of a whole interview, a refusal, the
// deleter, the finders and field help.
#include <gtest/gtest.h>

#include "broker/RPCBroker.h"
#include "broker/tests/RealNetPorts.h"
#include "dbaccess/BrokerChannel.h"
#include "dbaccess/Filer.h"
#include "dbaccess/Finder.h"
#include "dbaccess/Gets.h"
#include "dbaccess/Lister.h"
#include "dbaccess/Validator.h"
#include "kestro/dd/AnswerFields.h"
#include "kestro/testing/ServerProcess.h"

namespace dbaccess {
namespace {

class KestroSimComponentsTest : public ::testing::Test, protected broker::testing::RealNetPorts {
 protected:
  void SetUp() override {
    broker.SetServer(server.Host());
    broker.ListenerPort = server.Port();
    broker.SetConnected(true);
    ASSERT_TRUE(broker.CreateContext("QM BROKER1"));
  }

  std::string NewRecord() {
    broker.SetClearParameters(true);
    broker.SetClearResults(true);
    broker.SetRemoteProcedure("JVAPI NEW PEL");
    broker.Call();
    EXPECT_EQ(broker.Results.Count(), 2);
    EXPECT_EQ(broker.Results[0], "[DATA]");
    return broker.Results.Count() > 1 ? broker.Results[1] : std::string();
  }

  // The value the interview writes for a line: the input's value for the first lines, the
  // table's sample answer for the rest.
  static std::string AnswerFor(const kestro::dd::AnswerField& f) {
    if (!f.fromInput) return f.sample;
    if (f.field == ".05") return "3/5/2024";
    if (f.field == ".04") return "4";
    if (f.field == ".07") return "3";
    if (f.field == ".11") return "N";
    return "`1";  // the patient, the persons and the program
  }

  std::string FieldValue(const std::string& file, const std::string& iens,
                         const std::string& field) {
    TQDGets gets;
    gets.SetRPCBroker(&channel);
    gets.FieldNumbers.Clear();
    gets.FileNumber = file;
    gets.AddField(field);
    gets.SetIENS(iens);
    gets.GetData();
    const TQDFieldObj* value = gets.GetField(field);
    return value == nullptr ? "<none>" : value->InternalValue;
  }

  kestro::testing::ServerProcess server;
  broker::TRPCBroker broker{process, "RPCBroker1"};
  BrokerChannel channel{broker};
};

TEST_F(KestroSimComponentsTest, TheMainWindowLooksUpProgramsAndNames) {
  TQDLister lister;
  lister.SetRPCBroker(&channel);
  lister.FieldNumbers.Clear();
  lister.DisplayFields.Clear();
  lister.FileNumber = "604.26";
  lister.FieldNumbers.Add("1");
  lister.Screen = "I $P(^(0),U,3)'=0";
  lister.ListerOptions.Include(loQuickList);
  lister.GetList();
  EXPECT_TRUE(lister.ErrorList().empty());
  std::vector<std::string> names;
  for (int i = 0; i < lister.RecordList().Count(); ++i) {
    names.push_back(lister.GetRecord(lister.RecordList()[i])->GetField("1")->ExternalValue);
  }
  EXPECT_EQ(names.size(), 4u);  // the demo seed's fifth program is inactive
  for (const auto& name : names) EXPECT_EQ(name.find("CLOSED"), std::string::npos) << name;

  TQDGets gets("QDGets1");
  gets.SetRPCBroker(&channel);
  gets.FieldNumbers.Clear();
  gets.FileNumber = "200";
  gets.AddField(".01");
  gets.SetIENS("1");
  gets.GetData();
  ASSERT_GE(broker.Results.Count(), 3);
  EXPECT_EQ(broker.Results[2], "KESTRO,CLINICIAN");
  gets.FileNumber = "2";
  gets.GetData();
  ASSERT_GE(broker.Results.Count(), 3);
  EXPECT_FALSE(broker.Results[2].empty());
  gets.SetIENS("999999");
  gets.GetData();
  EXPECT_EQ(gets.ErrorList().size(), 1u);  // no such patient
}

TEST_F(KestroSimComponentsTest, AWholeInterviewIsValidatedAndFiledInOneCall) {
  const std::string record = NewRecord();
  ASSERT_FALSE(record.empty());
  TQDValidator validator;
  TQDFiler filer;
  validator.SetRPCBroker(&channel);
  filer.SetRPCBroker(&channel);
  for (const auto& f : kestro::dd::AnswerFields()) {
    validator.SetUp("604", record, f.field, AnswerFor(f));
    ASSERT_TRUE(validator.Validate()) << f.field << " " << AnswerFor(f);
    filer.AddValue("604", record, f.field, validator.Response[0]);
  }
  EXPECT_TRUE(filer.FileValues());
  EXPECT_TRUE(filer.ErrorList().empty());
  EXPECT_EQ(FieldValue("604", record, ".05"), "20240305");
  const auto& last = kestro::dd::AnswerFields().back();
  EXPECT_NE(FieldValue("604", record, last.field), "");
}

TEST_F(KestroSimComponentsTest, RefusedValuesAreReportedAndNothingOfTheCallIsFiled) {
  const std::string record = NewRecord();
  TQDValidator validator;
  validator.SetRPCBroker(&channel);
  const kestro::dd::AnswerField* number = nullptr;
  for (const auto& f : kestro::dd::AnswerFields())
    if (!f.fromInput && f.type == kestro::dd::FieldType::Number) number = number ? number : &f;
  ASSERT_NE(number, nullptr);
  validator.SetUp("604", record, number->field, "NOT A NUMBER");
  EXPECT_FALSE(validator.Validate());
  EXPECT_EQ(validator.Response[0], "^");
  EXPECT_FALSE(validator.ErrorList().empty());

  TQDFiler filer;
  filer.SetRPCBroker(&channel);
  filer.AddValue("604", record, ".05", "20240305");
  filer.AddValue("604", record, number->field, "NOT A NUMBER");
  EXPECT_FALSE(filer.FileValues());
  ASSERT_FALSE(filer.ErrorList().empty());
  EXPECT_EQ(FieldValue("604", record, ".05"), "");  // the good line was not filed either

  EXPECT_TRUE(DeleteEntry(&channel, "604", record + ","));
  EXPECT_FALSE(DeleteEntry(&channel, "604", record + ","));
}

TEST_F(KestroSimComponentsTest, FindsByNameAndFetchesFieldHelp) {
  TQDFinder finder;
  finder.SetRPCBroker(&channel);
  finder.FileNumber = "200";
  finder.Value = "KESTRO,CLIN";
  finder.Find();
  ASSERT_GE(finder.RecordList().Count(), 1);
  EXPECT_EQ(finder.GetRecord("1")->GetField(".01")->ExternalValue, "KESTRO,CLINICIAN");

  TQDFindOne one;
  one.SetRPCBroker(&channel);
  one.FileNumber = "200";
  one.Value = "KESTRO,CLINICIAN";
  one.FinderFlags.Include(fnfXactMatch);
  EXPECT_EQ(one.Find(), "1");

  TQDHelp help;
  help.SetRPCBroker(&channel);
  help.FileNumber = "604";
  help.FieldNumber = kestro::dd::AnswerFields().back().field;
  const auto item = help.GetHelp();
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->Text.Empty());
}

}  // namespace
}  // namespace dbaccess
