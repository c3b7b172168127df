#include <gtest/gtest.h>

#include "base/Exception.h"
#include "listctrls/Keys.h"
#include "listctrls/ListBox.h"
#include "listctrls/fake/FakeNativeList.h"

using namespace listctrls;
using listctrls::fake::FakeNativeList;

namespace {

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const base::Exception& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

struct ListBoxTest : ::testing::Test {
  FakeNativeList native;
  TKXListBox list{native};
  void Fill(std::initializer_list<const char*> lines) {
    for (const char* l : lines) list.Add(l);
  }
};

}  // namespace

TEST_F(ListBoxTest, ItemsGiveFullTextsWhileTheNativeListHoldsShownTexts) {
  list.SetPieces("2");
  list.Add("1^A", 77);
  list.Add("2");
  EXPECT_EQ(native.Texts(), (std::vector<std::string>{"A", ""}));
  EXPECT_EQ(list.Strings(0), "1^A");
  EXPECT_EQ(list.Objects(0), 77u);
  EXPECT_EQ(list.EntryNumberAt(1), 2);
  list.SetObjects(1, 5);
  EXPECT_EQ(list.Objects(1), 5u);
  EXPECT_EQ(list.Pieces(), "2");
}

TEST_F(ListBoxTest, ChangingPiecesRebuildsAndKeepsValuesMarksAndSelection) {
  list.SetCheckBoxes(true);
  Fill({"1^A^X", "2^B^Y"});
  list.SetItemValues(1, std::string("kept"));
  list.SetCheckMarks(1, 1);
  list.SetItemIndex(1);
  list.SetPieces("3");
  EXPECT_EQ(native.Texts(), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(std::get<std::string>(list.ItemValues(1)), "kept");
  EXPECT_EQ(list.CheckMarkDigits(), "01");
  EXPECT_EQ(list.ItemIndex(), 1);
  list.SetDelimiter('|');
  EXPECT_EQ(native.Texts(), (std::vector<std::string>{"", ""}));
}

TEST_F(ListBoxTest, TabPositionsMakeTheSeparatorATab) {
  list.SetPieces("2,3");
  list.SetTabPositions("20");
  Fill({"1^A^B", "2^C"});
  EXPECT_EQ(native.Texts(), (std::vector<std::string>{"A\tB", "C"}));
  EXPECT_EQ(native.tabStops, (std::vector<int>{80}));
  EXPECT_EQ(list.PixelTabs(), (std::vector<int>{140}));
  EXPECT_EQ(MessageOf([&] { list.SetTabPositions("10,5"); }),
            "Tab positions must be in ascending order");
  EXPECT_EQ(list.TabPositions(), "20");  // unchanged after the error
  list.SetTabPosInPixels(true);
  EXPECT_EQ(list.TabPositions(), "140");
}

TEST_F(ListBoxTest, ErrorsLeaveTheListAsItWas) {
  Fill({"1^A"});
  EXPECT_EQ(MessageOf([&] { list.Strings(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(MessageOf([&] { list.Strings(1); }), "List index out of bounds (1)");
  EXPECT_EQ(MessageOf([&] { list.Delete(3); }), "List index out of bounds (3)");
  EXPECT_EQ(MessageOf([&] { list.SetItemValues(1, int64_t{1}); }), "List Index Out of Bounds");
  EXPECT_EQ(MessageOf([&] { list.SetHideSynonyms(true); }),
            "Hide Synonyms only allowed on Long Lists");
  // Someone changed the native text behind the list's back.
  native.items[0].text = "tampered";
  EXPECT_EQ(MessageOf([&] { list.Strings(0); }), "Error in Listbox data synchronization");
  EXPECT_EQ(MessageOf([&] { list.Delete(0); }), "Error in Listbox data synchronization");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ShownTextAt(7), "");
  EXPECT_EQ(list.Objects(-3), 0u);
}

TEST_F(ListBoxTest, ARefusedItemLeavesNoRecord) {
  native.refuse = true;
  EXPECT_EQ(list.Add("1^A"), -1);
  EXPECT_EQ(list.Count(), 0);  // ASan reports the record if it were kept
}

TEST_F(ListBoxTest, EntryNumbersAreSixtyFourBitAndSelectTheFirstHolder) {
  Fill({"12A^X", "9000000000^Y", "7^P", "7^Q"});
  EXPECT_EQ(list.EntryNumberAt(0), 0);
  EXPECT_EQ(list.EntryNumberAt(1), 9000000000LL);
  EXPECT_EQ(list.EntryNumberAt(-1), 0);
  EXPECT_EQ(list.EntryNumberAt(4), 0);
  EXPECT_EQ(list.SelectEntry(7), 2);
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(list.SelectEntry(8), -1);
  EXPECT_EQ(list.ItemIndex(), 2);  // unchanged
}

TEST_F(ListBoxTest, OnChangeFiresOnlyWhenTheSelectedIndexChanges) {
  int changes = 0;
  list.OnChange = [&] { ++changes; };
  Fill({"A", "B"});
  list.SetItemIndex(1);
  list.SetItemIndex(1);
  EXPECT_EQ(changes, 1);
  list.Delete(1);  // the selection goes with the item
  EXPECT_EQ(changes, 2);
}

TEST_F(ListBoxTest, CheckBoxesCycleAndOnlyTheBoxColumnToggles) {
  list.SetCheckBoxes(true);
  EXPECT_EQ(list.Style(), TListBoxStyle::lbOwnerDrawFixed);
  Fill({"A", "B"});
  std::vector<int> clicked;
  list.OnClickCheck = [&](int i) { clicked.push_back(i); };
  list.AllowGrayed = true;
  std::string seen;
  for (int k = 0; k < 3; ++k) {
    list.MouseDown(3, 2);
    seen += std::to_string(list.CheckMarks(0));
  }
  EXPECT_EQ(seen, "210");  // grayed, checked, unchecked
  list.MouseDown(kCheckBoxColumn, 2);
  EXPECT_EQ(list.CheckMarks(0), 0);
  list.CheckEntireLine = true;
  list.MouseDown(kCheckBoxColumn, 2);
  EXPECT_EQ(list.CheckMarks(0), 2);
  list.AllowGrayed = false;
  list.ToggleCheck(0);  // grayed goes to unchecked without the third state
  EXPECT_EQ(list.CheckMarks(0), 0);
  EXPECT_EQ(clicked.size(), 5u);
  list.ToggleCheck(9);  // outside: nothing
  list.SetItemIndex(1);
  list.KeyPress(' ');
  EXPECT_TRUE(list.IsChecked(1));
  EXPECT_EQ(list.CheckMarkDigits(), "01");
  list.SetCheckMarkDigits("2x");
  EXPECT_EQ(list.CheckMarkDigits(), "20");
  list.SetMultiSelect(true);
  EXPECT_FALSE(list.CheckBoxes());
  EXPECT_EQ(list.CheckMarkDigits(), "");
}

TEST_F(ListBoxTest, KeysMoveTheFocusItemWithinTheItems) {
  Fill({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
  ASSERT_EQ(list.PageStep(), 5);
  struct Step {
    int key;
    int focus;
    int top;
  } steps[] = {{keys::kDown, 0, 0},  {keys::kEnd, 9, 4},  {keys::kDown, 9, 4}, {keys::kPrior, 4, 4},
               {keys::kUp, 3, 3},    {keys::kHome, 0, 0}, {keys::kUp, 0, 0},   {keys::kNext, 5, 0},
               {keys::kRight, 6, 1}, {keys::kLeft, 5, 1}, {'Q', 5, 1}};
  for (const Step& s : steps) {
    list.KeyDown(s.key);
    EXPECT_EQ(list.FocusIndex(), s.focus) << s.key;
    EXPECT_EQ(list.TopIndex(), s.top) << s.key;
  }
  EXPECT_EQ(list.ItemIndex(), -1);  // moving the focus selects nothing
  int clicks = 0;
  list.OnClick = [&] { ++clicks; };
  list.KeyDown(keys::kTakeFocusItem);
  EXPECT_EQ(list.ItemIndex(), 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(native.postedTips.back(), 5);
}

// The focus frame is drawn on the focus item: a move repaints the row it leaves and the row it
// reaches, and a key that moves nothing repaints nothing.
TEST_F(ListBoxTest, MovingTheFocusRepaintsTheRowsItLeavesAndReaches) {
  Fill({"A", "B", "C"});
  native.repaintedItems.clear();
  list.KeyDown(keys::kDown);
  EXPECT_EQ(native.repaintedItems, (std::vector<int>{0}));
  list.KeyDown(keys::kEnd);
  EXPECT_EQ(native.repaintedItems, (std::vector<int>{0, 0, 2}));
  list.KeyDown(keys::kDown);
  EXPECT_EQ(native.repaintedItems.size(), 3u);
}

TEST_F(ListBoxTest, FocusInAnEmptyListIsNone) {
  list.KeyDown(keys::kEnd);
  EXPECT_EQ(list.FocusIndex(), -1);
  list.KeyDown(keys::kReturn);
  EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(ListBoxTest, SelectPrefixSearchesShownTextsIgnoringCase) {
  list.SetPieces("2");
  Fill({"1^ALPHA", "2^BETA", "3^BRAVO"});
  EXPECT_EQ(list.SelectPrefix("br"), 2);
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(list.FocusIndex(), 2);
  EXPECT_EQ(list.SelectPrefix(""), -1);
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(list.SelectPrefix("x"), -1);
}

TEST_F(ListBoxTest, IndexAtYCountsFromTheTopItem) {
  Fill({"A", "B", "C", "D", "E", "F", "G", "H"});
  list.SetTopIndex(2);
  EXPECT_EQ(list.IndexAtY(0), 2);
  EXPECT_EQ(list.IndexAtY(33), 4);
  EXPECT_EQ(list.IndexAtY(16 * 20), 22);  // below the last item: the count or more
}

TEST_F(ListBoxTest, MouseTipsWaitForTheHintAndFollowThePointer) {
  Fill({"A", "B", "C", "D", "E", "F", "G", "H"});
  list.MouseMove(10, 20);
  EXPECT_FALSE(native.tipShowing);  // the hint pause comes first
  list.HintShown(10, 20);
  EXPECT_TRUE(native.tipShowing);
  EXPECT_EQ(native.tipIndex, 1);
  EXPECT_EQ(native.tipY, 16);
  list.MouseMove(10, 40);
  EXPECT_EQ(native.tipIndex, 2);
  list.MouseMove(10, 97);  // the seventh row is not wholly visible
  EXPECT_FALSE(native.tipShowing);
  list.MouseMove(500, 40);
  EXPECT_FALSE(native.tipShowing);
}

TEST_F(ListBoxTest, RightClickSelectsTheItemUnderThePointer) {
  Fill({"A", "B"});
  list.RightButtonUp(5, 20);
  EXPECT_EQ(list.ItemIndex(), -1);  // off by default
  list.RightClickSelect = true;
  list.RightButtonUp(5, 20);
  EXPECT_EQ(list.ItemIndex(), 1);
  list.RightButtonUp(5, 60);
  EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(ListBoxTest, FocusTipShowsAtTheFocusRow) {
  Fill({"A", "B", "C"});
  list.KeyDown(keys::kDown);
  list.KeyDown(keys::kDown);
  list.ShowItemTipMessage(native.postedTips.back());
  EXPECT_EQ(native.tipIndex, 1);
  EXPECT_EQ(native.tipY, 16);
  EXPECT_TRUE(native.tipCapture);
}
