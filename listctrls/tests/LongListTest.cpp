#include <gtest/gtest.h>

#include "listctrls/Keys.h"
#include "listctrls/ListBox.h"
#include "listctrls/ScrollKeys.h"
#include "listctrls/fake/FakeNativeList.h"
#include "listctrls/fake/NameSource.h"

using namespace listctrls;
using listctrls::fake::FakeNativeList;
using listctrls::fake::NameSource;

namespace {

struct Request {
  std::string start;
  int direction;
  int insertAt;
};

class LongListTest : public ::testing::Test {
 protected:
  void Use(std::vector<std::string> names) {
    source = std::make_unique<NameSource>(std::move(names));
    list.SetLongList(true);
    list.SetPieces("2");
    list.Loaded();
    list.OnNeedData = [this](const std::string& start, int direction, int insertAt) {
      requests.push_back({start, direction, insertAt});
      EXPECT_TRUE(list.InDataRequest());
      list.SupplyPage(source->Page(start, direction));
    };
  }
  std::string Top() const { return list.ShownTextAt(list.TopIndex()); }
  std::string Focused() const { return list.ShownTextAt(list.FocusIndex()); }
  size_t IndexOfName(const std::string& name) const {
    for (size_t i = 0; i < source->Size(); ++i)
      if (source->Name(i) == name) return i;
    return source->Size();
  }
  // The long part is a run of consecutive source names in order.
  void ExpectConsecutive() const {
    const int w = list.Waterline();
    if (list.Count() <= w) return;
    size_t at = IndexOfName(list.ShownTextAt(w));
    for (int i = w; i < list.Count(); ++i, ++at) {
      ASSERT_LT(at, source->Size());
      ASSERT_EQ(list.ShownTextAt(i), source->Name(at)) << "item " << i;
    }
  }

  FakeNativeList native;
  TKXListBox list{native};
  std::unique_ptr<NameSource> source;
  std::vector<Request> requests;
};

}  // namespace

TEST_F(LongListTest, StartLongListAsksJustBeforeTheNameAndShowsTheFirstLineOnTop) {
  Use(NameSource::Generated(5000));
  list.StartLongList("smith");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].start, "SMITG~");
  EXPECT_EQ(requests[0].direction, NeedForward);
  EXPECT_EQ(Top(), "SMITH,ADA 00019");
  EXPECT_EQ(native.thumb, 85);
  EXPECT_EQ(native.redrawOff, 0);  // redrawing resumed

  requests.clear();
  list.StartLongList("");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].start, "");
  EXPECT_EQ(requests[0].direction, NeedForward);
  EXPECT_EQ(list.TopIndex(), 0);
  EXPECT_EQ(Top(), source->Name(0));
  EXPECT_EQ(list.Count(), 44);  // the earlier page was dropped
  ExpectConsecutive();
}

TEST_F(LongListTest, ThumbAtTheBottomAsksBackwardAndShowsTheDescendingPageAscending) {
  Use(NameSource::Generated(5000));
  int p = 100;
  list.LongScroll(TScrollCode::scPosition, p);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].start, "");
  EXPECT_EQ(requests[0].direction, NeedBackward);
  EXPECT_EQ(list.ShownTextAt(list.Count() - 1), source->Name(source->Size() - 1));
  ExpectConsecutive();
  EXPECT_EQ(list.TopIndex(), list.Count() - list.PageStep());
  EXPECT_EQ(p, 100);
}

TEST_F(LongListTest, ThumbInTheMiddleStartsAtItsKey) {
  Use(NameSource::Generated(5000));
  int p = 50;
  list.LongScroll(TScrollCode::scPosition, p);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].start, "ISO");
  EXPECT_EQ(Top().substr(0, 6), "JONES,");  // the first name after the key
  EXPECT_EQ(p, 51);                         // the thumb follows the top name
  EXPECT_EQ(list.FocusIndex(), list.TopIndex());
}

TEST_F(LongListTest, LineUpAtTheFirstLongItemPagesInAboveIt) {
  Use(NameSource::Generated(5000));
  list.StartLongList("smith");
  const size_t former = IndexOfName(Top());
  int p = native.thumb;
  list.LongScroll(TScrollCode::scLineUp, p);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].start, "SMITH,ADA 00019");
  EXPECT_EQ(requests[1].direction, NeedBackward);
  EXPECT_EQ(requests[1].insertAt, 0);
  EXPECT_EQ(Top(), source->Name(former - 1));
  ExpectConsecutive();
}

TEST_F(LongListTest, ScrollingInsideTheLoadedStretchAsksNothing) {
  Use(NameSource::Generated(5000));
  list.StartLongList("");
  int p = 1;
  for (int k = 0; k < 30; ++k) list.LongScroll(TScrollCode::scLineDown, p);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(Top(), source->Name(30));
  list.LongScroll(TScrollCode::scPageDown, p);  // top 35: two pages still below
  EXPECT_EQ(requests.size(), 1u);
  list.LongScroll(TScrollCode::scPageDown, p);  // fewer than two pages below: ask
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].start, base::UpperCase(source->Name(43)));
  ExpectConsecutive();
}

TEST_F(LongListTest, ABackwardPageEndingInTheFirstLongItemIsIgnored) {
  Use(NameSource::Generated(5000));
  list.StartLongList("smith");
  const std::vector<std::string> before = native.Texts();
  const std::string first = list.Strings(0);
  list.OnNeedData = [&](const std::string&, int, int) { list.SupplyPage({"1^AAA", first}); };
  int p = 85;
  list.LongScroll(TScrollCode::scLineUp, p);
  EXPECT_EQ(native.Texts(), before);
  list.OnNeedData = [&](const std::string&, int, int) { list.SupplyPage({}); };
  list.LongScroll(TScrollCode::scLineUp, p);
  EXPECT_EQ(native.Texts(), before);
}

TEST_F(LongListTest, MoreThanAThousandItemsDropAboveTheTopBeforeAForwardRequest) {
  Use(NameSource::Generated(5000));
  list.Add("0^FIXED ONE");
  list.StartLongList("");
  while (list.Count() <= 1001) list.RequestData(NeedForward, "");
  const int count = list.Count();
  ASSERT_GT(count, 1001);
  const int top = count - 6;
  list.SetTopIndex(top);
  const std::string next = list.ShownTextAt(top + 1);
  int p = 50;
  list.LongScroll(TScrollCode::scLineDown, p);
  // Everything between the fixed item and the former top went before the request.
  EXPECT_EQ(list.ShownTextAt(0), "FIXED ONE");
  EXPECT_EQ(list.Count(), 1 + 6 + 44);
  EXPECT_EQ(Top(), next);
  EXPECT_EQ(requests.back().insertAt, 1 + 6);
  ExpectConsecutive();
}

TEST_F(LongListTest, StartTextsReachTheHandlerCutAndClean) {
  Use(NameSource::Generated(50));
  list.RequestData(NeedAtPosition, std::string(100, 'A'));
  EXPECT_EQ(requests.back().start, std::string(64, 'A'));
  list.RequestData(NeedAtPosition, "AB\tC");
  EXPECT_EQ(requests.back().start, "AB");
  list.RequestData(NeedAtPosition, EndMarker());
  EXPECT_EQ(requests.back().start, "");
  EXPECT_EQ(requests.back().direction, NeedBackward);
}

TEST_F(LongListTest, ScrollPositionOfTopFollowsTheKeysAndIsZeroOverFixedItems) {
  Use({"AARON", "SMITH,JOHN", "ZED"});
  list.StartLongList("smith,john");
  EXPECT_EQ(Top(), "SMITH,JOHN");
  EXPECT_EQ(list.ScrollPositionOfTop(), 85);
  list.StartLongList("aaron");
  EXPECT_EQ(list.ScrollPositionOfTop(), 2);
  list.Add("9^ALL PERSONS");
  list.SetTopIndex(0);
  EXPECT_EQ(list.ScrollPositionOfTop(), 0);
}

TEST_F(LongListTest, ProgramItemsStayAboveTheWaterline) {
  Use({"B1", "B2", "B3"});
  list.StartLongList("");
  list.Add("1^FIRST");
  list.Insert(3, "2^SECOND");  // outside a request: no lower than the waterline
  EXPECT_EQ(native.Texts(), (std::vector<std::string>{"FIRST", "SECOND", "B1", "B2", "B3"}));
  EXPECT_EQ(list.Waterline(), 2);
  list.Delete(0);
  EXPECT_EQ(list.Waterline(), 1);
  list.Delete(2);  // a long item: the fixed part keeps its size
  EXPECT_EQ(list.Waterline(), 1);
  list.SetPieces("1");  // rebuilding keeps the fixed part fixed
  EXPECT_EQ(list.Waterline(), 1);
  list.Clear();
  EXPECT_EQ(list.Waterline(), 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(LongListTest, KeyboardWalksThroughPagesInBothDirections) {
  Use(NameSource::Generated(3000));
  list.StartLongList("smith");
  const size_t start = IndexOfName(Top());
  list.MoveFocus(list.TopIndex());
  for (int k = 1; k <= 120; ++k) {
    list.KeyDown(keys::kDown);
    ASSERT_EQ(Focused(), source->Name(start + static_cast<size_t>(k))) << k;
  }
  for (int k = 115; k >= 0; k -= 5) {
    list.KeyDown(keys::kPrior);
    ASSERT_EQ(Focused(), source->Name(start + static_cast<size_t>(k))) << k;
  }
  for (int k = 1; k <= 80; ++k) {
    list.KeyDown(keys::kUp);
    ASSERT_EQ(Focused(), source->Name(start - static_cast<size_t>(k))) << k;
  }
  ExpectConsecutive();
  list.KeyDown(keys::kEnd);
  EXPECT_EQ(Focused(), source->Name(source->Size() - 1));
  EXPECT_EQ(native.thumb, 100);
  list.KeyDown(keys::kHome);
  EXPECT_EQ(Focused(), source->Name(0));
  EXPECT_EQ(native.thumb, 0);
}

TEST_F(LongListTest, SelectPrefixAsksOnlyOutsideTheLoadedStretch) {
  Use(NameSource::Generated(5000));
  list.StartLongList("smith");
  int index = list.SelectPrefix("smith,b");
  EXPECT_EQ(requests.size(), 1u);
  ASSERT_GE(index, 0);
  EXPECT_EQ(list.ShownTextAt(index).substr(0, 9), "SMITH,BEN");
  EXPECT_EQ(list.ItemIndex(), index);
  index = list.SelectPrefix("taylor");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].start, "TAYLOQ~");
  ASSERT_GE(index, 0);
  EXPECT_EQ(list.ShownTextAt(index).substr(0, 6), "TAYLOR");
  EXPECT_EQ(list.TopIndex(), index);
  EXPECT_EQ(native.thumb, ScrollPositionFor(list.ShownTextAt(index)));
  EXPECT_EQ(list.SelectPrefix("qqq"), -1);  // nothing begins so
}

TEST_F(LongListTest, FixedItemsAreSearchedWhileTheThumbIsAtTheTop) {
  Use({"BAKER", "CARTER"});
  list.Add("9^ALL PERSONS");
  list.StartLongList("");
  native.thumb = 0;
  EXPECT_EQ(list.SelectPrefix("all"), 0);
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(LongListTest, HiddenSynonymsTakeNoRoomAndTheKeyboardPassesThem) {
  Use({"JONES,ANN", "JONES,ANN <JJ>", "JONES,BOB", "KING,AL"});
  list.SetHideSynonyms(true);
  list.StartLongList("");
  EXPECT_EQ(native.ItemHeightAt(1), 0);
  EXPECT_EQ(list.IndexAtY(16), 2);
  list.KeyDown(keys::kDown);
  EXPECT_EQ(Focused(), "JONES,ANN");
  list.KeyDown(keys::kDown);
  EXPECT_EQ(Focused(), "JONES,BOB");
  list.KeyDown(keys::kUp);
  EXPECT_EQ(Focused(), "JONES,ANN");
  list.SetSynonymChars("");
  EXPECT_FALSE(list.HideSynonyms());
  EXPECT_EQ(native.ItemHeightAt(1), 16);  // measured anew
}

TEST_F(LongListTest, OutOfOrderOrRepeatedPagesKeepTheListConsistent) {
  Use({"A", "B"});
  list.OnNeedData = [&](const std::string&, int direction, int) {
    if (direction > 0)
      list.SupplyPage({"1^M", "2^C", "3^X", "4^C"});
    else
      list.SupplyPage({"5^Q"});
  };
  list.StartLongList("");
  EXPECT_EQ(native.Texts(), (std::vector<std::string>{"C", "X", "C", "M"}));  // as given, reversed
  int p = 1;
  list.LongScroll(TScrollCode::scLineUp, p);
  EXPECT_EQ(list.Count(), 5);
  for (int i = 0; i < list.Count(); ++i) EXPECT_NO_THROW(list.Strings(i));
}

TEST_F(LongListTest, PageUpFromInsideTheViewLandsOnTheRightNameAcrossAPage) {
  Use(NameSource::Generated(3000));
  list.StartLongList("smith");  // the first long item is on top: nothing loaded above it
  const size_t start = IndexOfName(Top());
  list.MoveFocus(list.TopIndex() + 2);
  list.KeyDown(keys::kPrior);  // three rows above the view: three line scrolls and a request
  EXPECT_EQ(Focused(), source->Name(start + 2 - 5));
  EXPECT_EQ(requests.size(), 2u);
  ExpectConsecutive();
}
