#include <gtest/gtest.h>

#include "base/Exception.h"
#include "broker/Params.h"

namespace broker {
namespace {

std::vector<std::string> Subscripts(const TMult& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.Count(); ++i) out.push_back(m.Subscript(i));
  return out;
}

TEST(TMult, KeepsFirstInsertionOrderAndReplacesValuesIgnoringCase) {
  TMult m;
  m.Add("b", "1");
  m.Add("a", "1");
  m.Add("A", "2");
  m.Add("c", "3");
  EXPECT_EQ(Subscripts(m), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(m.Values("a"), "2");
  EXPECT_EQ(m.Values("B"), "1");
}

TEST(TMult, OrderWalksBothWaysAndEndsEmpty) {
  TMult m;
  EXPECT_EQ(m.First(), "");
  EXPECT_EQ(m.Order("", 1), "");
  m.Add("x", "1");
  m.Add("y", "2");
  m.Add("z", "3");
  struct Case {
    std::string subscript;
    int direction;
    std::string expected;
  };
  for (const Case& c : {Case{"", 1, "x"}, Case{"", -1, "z"}, Case{"", 0, "z"}, Case{"x", 1, "y"},
                        Case{"Y", -1, "x"}, Case{"z", 1, ""}, Case{"x", -1, ""}, Case{"y", 0, ""},
                        Case{"missing", 1, ""}}) {
    EXPECT_EQ(m.Order(c.subscript, c.direction), c.expected) << c.subscript << " " << c.direction;
  }
}

TEST(TMult, AssignFromLinesNumbersTheSubscriptsAndFromAMultCopiesPairs) {
  TMult m;
  m.Add("old", "1");
  m.Assign(base::TStringList{"a", "b", "c"});
  EXPECT_EQ(Subscripts(m), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(m.Values("2"), "c");
  TMult copy;
  copy.Add("gone", "");
  copy.Assign(m);
  EXPECT_EQ(Subscripts(copy), Subscripts(m));
  EXPECT_EQ(copy.Values("1"), "b");
}

TEST(TMult, AMissingSubscriptNamesTheBrokerAndPlace) {
  TMult alone;
  try {
    (void)alone.Values("FILE");
    FAIL();
  } catch (const base::Exception& e) {
    EXPECT_EQ(e.Message(), "Mult[FILE]\r\nis undefined");
  }
  alone.Name.clear();
  EXPECT_THROW((void)alone.Values("X"), base::Exception);
  try {
    (void)alone.Values("X");
  } catch (const base::Exception& e) {
    EXPECT_EQ(e.Message(), "TMult_instance[X]\r\nis undefined");
  }

  TParams params;
  std::string brokerName = "RPCBroker1";
  params.OwnerName = [&] { return brokerName; };
  try {
    (void)params[1].Mult.Values("FILE");
    FAIL();
  } catch (const base::Exception& e) {
    EXPECT_EQ(e.Message(), "RPCBroker1.Param[1].Mult[FILE]\r\nis undefined");
  }
  brokerName.clear();
  try {
    (void)params[0].Mult.Values("FILE");
    FAIL();
  } catch (const base::Exception& e) {
    EXPECT_EQ(e.Message(), "TRPCBroker_instance.Param[0].Mult[FILE]\r\nis undefined");
  }
}

TEST(TParams, IndexingCreatesUnsetPlacesUpToTheIndex) {
  TParams params;
  EXPECT_EQ(params.Count(), 0);
  TParamRecord& third = params[2];
  EXPECT_EQ(params.Count(), 3);
  EXPECT_EQ(third.Kind, pkUnset);
  EXPECT_EQ(params[0].Kind, pkUnset);
  EXPECT_EQ(third.Value, "");
  EXPECT_EQ(third.Mult.Count(), 0);
  params.Clear();
  EXPECT_EQ(params.Count(), 0);
}

TEST(TParams, AssignCopiesEveryPlaceWithItsList) {
  TParams source;
  const std::string a = "A";
  source[0].Value = a;
  source[0].Kind = pkLiteral;
  source[2].Kind = pkList;
  source[2].Mult.Add("FILE", "2");
  TParams target;
  target[5].Value = "stale";
  target.Assign(source);
  ASSERT_EQ(target.Count(), 3);
  EXPECT_EQ(target[0].Value, "A");
  EXPECT_EQ(target[1].Kind, pkUnset);
  EXPECT_EQ(target[2].Kind, pkList);
  EXPECT_EQ(target[2].Mult.Values("file"), "2");
}

}  // namespace
}  // namespace broker
