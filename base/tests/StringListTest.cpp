#include "base/StringList.h"

#include <gtest/gtest.h>

#include "base/Exception.h"

namespace base {
namespace {

struct Tracked : TObject {
  explicit Tracked(int* counter) : counter(counter) {}
  ~Tracked() override { ++*counter; }
  int* counter;
};

TEST(TStringList, IndexOutsideTheListRaisesTheListError) {
  TStringList list{"a", "b"};
  for (int index : {-1, 2, 100}) {
    try {
      (void)list.Strings(index);
      ADD_FAILURE() << index;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), Format("List index out of bounds (%d)", index));
    }
  }
  EXPECT_THROW(list.Delete(2), EListError);
  EXPECT_THROW(list.Insert(3, "x"), EListError);
  EXPECT_THROW(list.Objects(-1), EListError);
}

TEST(TStringList, OwnsItsObjectsAndFreesThemOnDeleteClearAndDestruction) {
  int freed = 0;
  {
    TStringList list;
    list.AddObject("one", std::make_unique<Tracked>(&freed));
    list.AddObject("two", std::make_unique<Tracked>(&freed));
    list.AddObject("three", std::make_unique<Tracked>(&freed));
    list.Delete(0);
    EXPECT_EQ(freed, 1);
    list.SetObjects(0, nullptr);
    EXPECT_EQ(freed, 2);
    TStringList copy(list);  // strings only
    EXPECT_EQ(copy.Objects(1), nullptr);
    EXPECT_NE(list.Objects(1), nullptr);
  }
  EXPECT_EQ(freed, 3);
}

TEST(TStringList, TextJoinsWithLineBreaksAndSplitsEveryKind) {
  TStringList list;
  list.SetText("a\r\nb\nc\rd\r\n\r\ne");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_EQ(TStringList({"x", "y"}).Text(), "x\r\ny\r\n");
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
  list.SetText("only\r\n");
  EXPECT_EQ(list.Count(), 1);
}

TEST(TStringList, IndexOfIgnoresCaseAndInsertKeepsOrder) {
  TStringList list{"Alpha", "beta"};
  EXPECT_EQ(list.IndexOf("BETA"), 1);
  EXPECT_EQ(list.IndexOf("gamma"), -1);
  list.Insert(1, "mid");
  list.Insert(3, "end");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Alpha", "mid", "beta", "end"}));
  list.AddStrings(list);
  EXPECT_EQ(list.Count(), 8);
}

}  // namespace
}  // namespace base
