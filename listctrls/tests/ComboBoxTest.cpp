#include <gtest/gtest.h>

#include "listctrls/ComboBox.h"
#include "listctrls/Keys.h"
#include "listctrls/fake/FakeComboView.h"
#include "listctrls/fake/FakeNativeList.h"
#include "listctrls/fake/NameSource.h"
#include "platform/fake/FakeTimer.h"

using namespace listctrls;
using listctrls::fake::FakeComboView;
using listctrls::fake::FakeNativeList;
using listctrls::fake::NameSource;

namespace {

class ComboBoxTest : public ::testing::Test {
 protected:
  ComboBoxTest() {
    view.combo = &combo;
    combo.OnChange = [this] { ++changes; };
    combo.List().SetPieces("2");
  }
  void Short() {
    combo.List().Add("1^ALPHA");
    combo.List().Add("2^BETA");
  }
  void Long(int names) {
    source = std::make_unique<NameSource>(NameSource::Generated(names));
    combo.SetLongList(true);
    combo.List().Loaded();
    combo.OnNeedData = [this](TKXComboBox& sender, const std::string& start, int direction, int) {
      starts.push_back(start);
      sender.SupplyPage(source->Page(start, direction));
    };
  }

  FakeNativeList native;
  FakeComboView view;
  platform::fake::FakeTimerFactory timers;
  TKXListBox listModel{native};
  TKXComboBox combo{listModel, view, timers};
  std::unique_ptr<NameSource> source;
  std::vector<std::string> starts;
  int changes = 0;
};

}  // namespace

TEST_F(ComboBoxTest, TypingCompletesWithTheRestSelected) {
  Short();
  view.Type('b');
  EXPECT_EQ(view.text, "BETA");
  EXPECT_EQ(view.SelectedText(), "ETA");
  EXPECT_EQ(view.caret, 1);
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo.LastInput(), "b");
}

TEST_F(ComboBoxTest, UnmatchedTextStaysUnlessOnlyListItemsAreAllowed) {
  Short();
  view.Type('x');
  EXPECT_EQ(view.text, "x");
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(changes, 1);

  view.text.clear();
  view.anchor = view.caret = 0;
  combo.SetListItemsOnly(true);
  view.Type('b');
  view.Type('x');  // replaces the completion, matches nothing: refused
  EXPECT_EQ(view.text, "BETA");
  EXPECT_EQ(view.SelectedText(), "ETA");
  EXPECT_EQ(changes, 2);  // the refusal is no change
}

TEST_F(ComboBoxTest, BackspaceDropsTheCompletionAndTheLastCharacter) {
  Short();
  view.Type('b');
  view.Type('e');
  ASSERT_EQ(view.text, "BETA");
  ASSERT_EQ(view.SelectedText(), "TA");
  view.Backspace();
  EXPECT_EQ(view.text, "BETA");
  EXPECT_EQ(view.SelectedText(), "ETA");
  EXPECT_EQ(combo.LastSearched(), "B");
}

TEST_F(ComboBoxTest, TheSameTypedTextIsNotSearchedTwice) {
  Short();
  view.Type('B');
  combo.MatchTypedText();  // caret still after "B": nothing new to search
  EXPECT_EQ(combo.LastSearched(), "B");
  EXPECT_EQ(changes, 1);
}

TEST_F(ComboBoxTest, ItemIndexAndSelectEntryShowTheItemOrNothing) {
  Short();
  combo.List().Add("3^GAMMA");
  combo.SetItemIndex(5);
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(view.text, "");
  combo.SetItemIndex(2);
  EXPECT_EQ(view.text, "GAMMA");
  EXPECT_TRUE(view.selectAllPosted);
  EXPECT_EQ(combo.SelectEntry(2), 1);
  EXPECT_EQ(view.text, "BETA");
  EXPECT_EQ(combo.SelectEntry(42), -1);
  EXPECT_EQ(view.text, "");
  EXPECT_EQ(combo.EntryNumberAt(2), 3);
  EXPECT_EQ(combo.EditTextFor(7), "");
}

TEST_F(ComboBoxTest, LongListSearchesOncePerPause) {
  Long(5000);
  for (char c : std::string("smi")) {
    view.TypeAndRelease(c);
    timers.Advance(200);
  }
  EXPECT_TRUE(starts.empty());
  timers.Advance(299);  // 499 ms after the last release
  EXPECT_TRUE(starts.empty());
  timers.Advance(1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], "SMH~");
  EXPECT_EQ(view.text.substr(0, 5), "SMITH");
  EXPECT_EQ(view.SelectedText(), view.text.substr(3));
  EXPECT_FALSE(combo.PauseTimerRunning());
}

// Typed fast, keys overlap: "o" is released after "n" went down, and "n" comes up late. The
// pause runs from the last release; a completion while "n" is held would be typed over by the
// key's repeat.
TEST_F(ComboBoxTest, ThePauseWaitsForTheLastOfOverlappingKeys) {
  Long(5000);
  view.TypeAndRelease('j');
  view.Type('o');
  view.Type('n');
  view.Release('O');
  timers.Advance(600);
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(view.text, "jon");
  view.Release('N');
  timers.Advance(500);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(view.text.substr(0, 3), "JON");
  EXPECT_EQ(view.SelectedText(), view.text.substr(3));
  EXPECT_EQ(view.SelStart(), 3);
  // A key pressed here and released after the focus left does not hold the next pause back.
  view.Type('e');
  combo.Exit();
  view.TypeAndRelease('s');
  timers.Advance(500);
  EXPECT_EQ(starts.size(), 2u);
}

// The focus went to a message box or another program with a key held: its release goes there,
// and the next keys typed once the focus is back arm the pause as usual.
TEST_F(ComboBoxTest, AKeyHeldWhenTheFocusGoesElsewhereDoesNotHoldThePauseBack) {
  Long(5000);
  view.Type('j');
  combo.FocusLost();
  view.TypeAndRelease('o');
  timers.Advance(500);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(view.text.substr(0, 2), "JO");
}

// Under load the events of one keystroke do not always come in their usual order: the key's
// release can come before its character, or the focus can blink away between the key and its
// character (held keys are forgotten then). Each order is still typing: one search a pause after
// the last key, and the completion selected behind the typed part.
enum class KeystrokeOrder { Usual, ReleaseFirst, FocusBlink };
class KeystrokeOrderTest : public ComboBoxTest,
                           public ::testing::WithParamInterface<KeystrokeOrder> {};

TEST_P(KeystrokeOrderTest, SearchesOncePerPauseAndSelectsTheCompletion) {
  Long(5000);
  for (char c : std::string("lew")) {
    const int key = FakeComboView::KeyOf(c);
    combo.EditKeyDown(key);
    if (GetParam() == KeystrokeOrder::ReleaseFirst) view.Release(key);
    if (GetParam() == KeystrokeOrder::FocusBlink) combo.FocusLost();
    view.Character(c);
    if (GetParam() != KeystrokeOrder::ReleaseFirst) view.Release(key);
    timers.Advance(80);
  }
  EXPECT_TRUE(starts.empty()) << view.text;
  timers.Advance(500);
  EXPECT_EQ(starts.size(), 1u);
  EXPECT_EQ(view.text.substr(0, 3), "LEW");
  EXPECT_GT(view.text.size(), 3u);
  EXPECT_EQ(view.SelStart(), 3);
  EXPECT_EQ(view.SelectedText(), view.text.substr(3));
}

INSTANTIATE_TEST_SUITE_P(ComboBox, KeystrokeOrderTest,
                         ::testing::Values(KeystrokeOrder::Usual, KeystrokeOrder::ReleaseFirst,
                                           KeystrokeOrder::FocusBlink),
                         [](const ::testing::TestParamInfo<KeystrokeOrder>& info) {
                           switch (info.param) {
                             case KeystrokeOrder::ReleaseFirst:
                               return "ReleaseFirst";
                             case KeystrokeOrder::FocusBlink:
                               return "FocusBlink";
                             default:
                               return "Usual";
                           }
                         });

// A wait that handles messages while the page is fetched lets the user type on inside the
// search. The completion found for the old text is not written: the next key would type into
// it. The new text is searched a pause later.
TEST_F(ComboBoxTest, TypingOnDuringTheSearchKeepsTheOldCompletionOut) {
  Long(5000);
  bool typedOn = false;
  combo.OnNeedData = [&](TKXComboBox& sender, const std::string& start, int direction, int) {
    starts.push_back(start);
    if (!typedOn) {
      typedOn = true;
      view.TypeAndRelease('w');
    }
    sender.SupplyPage(source->Page(start, direction));
  };
  view.TypeAndRelease('l');
  view.TypeAndRelease('e');
  timers.Advance(500);
  ASSERT_TRUE(typedOn);
  EXPECT_EQ(view.text, "lew");
  EXPECT_EQ(view.SelStart(), 3);
  EXPECT_EQ(changes, 0);
  timers.Advance(500);
  EXPECT_EQ(view.text.substr(0, 3), "LEW");
  EXPECT_GT(view.text.size(), 3u);
  EXPECT_EQ(view.SelectedText(), view.text.substr(3));
  EXPECT_EQ(changes, 1);
}

// A completion the edit does not hold with the completed part selected is not left there: the
// next key would be typed into the middle of the name. The edit gets back what the user typed,
// and the next pause tries again.
TEST_F(ComboBoxTest, ACompletionTheEditDoesNotHoldSelectedIsTakenBack) {
  Long(5000);
  for (char c : std::string("lew")) view.TypeAndRelease(c);
  view.selectionLimit = 3;
  timers.Advance(500);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(view.text, "lew");
  EXPECT_EQ(view.SelStart(), 3);
  EXPECT_EQ(view.SelEnd(), 3);
  EXPECT_EQ(changes, 0);

  view.selectionLimit = -1;
  timers.Advance(500);
  EXPECT_EQ(view.text.substr(0, 3), "LEW");
  EXPECT_GT(view.text.size(), 3u);
  EXPECT_EQ(view.SelStart(), 3);
  EXPECT_EQ(view.SelectedText(), view.text.substr(3));
  EXPECT_EQ(changes, 1);
}

// An edit that keeps refusing gets one more try, not a try every pause from then on.
TEST_F(ComboBoxTest, AnEditThatKeepsRefusingTheCompletionIsTriedOnceMore) {
  Long(5000);
  for (char c : std::string("lew")) view.TypeAndRelease(c);
  view.selectionLimit = 3;
  timers.Advance(500);
  EXPECT_TRUE(combo.PauseTimerRunning());
  timers.Advance(500);
  EXPECT_EQ(view.text, "lew");
  EXPECT_EQ(view.SelEnd(), 3);
  EXPECT_FALSE(combo.PauseTimerRunning());
  EXPECT_EQ(changes, 0);
}

// A refused character puts back the last match; an edit that does not hold it selected gets the
// accepted typing back instead.
TEST_F(ComboBoxTest, ARefusedCharacterLeavesNoUnselectedCompletion) {
  Short();
  combo.SetListItemsOnly(true);
  view.Type('b');
  ASSERT_EQ(view.SelectedText(), "ETA");
  view.selectionLimit = 1;
  view.Type('x');
  EXPECT_EQ(view.text, "b");
  EXPECT_EQ(view.SelStart(), 1);
  EXPECT_EQ(view.SelEnd(), 1);
}

TEST_F(ComboBoxTest, ReturnBeforeThePauseSearchesAtOnce) {
  Long(5000);
  view.TypeAndRelease('t');
  view.Type('a');  // key still down
  combo.EditKeyDown(keys::kReturn);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], "T@~");
  EXPECT_EQ(view.text.substr(0, 6), "TAYLOR");
  EXPECT_EQ(view.passed, (std::vector<int>{keys::kReturn}));  // on to the form
}

TEST_F(ComboBoxTest, PastedTextInALongListSearchesAtOnce) {
  Long(5000);
  view.SetEditText("walker");  // no key held
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(view.text.substr(0, 7), "WALKER,");
}

TEST_F(ComboBoxTest, DropPanelOpensWithTheRightRowsAndClosesByF4) {
  combo.SetStyle(TKXComboStyle::kxcsDropDown);
  combo.EditKeyDown(keys::kF4);
  EXPECT_TRUE(view.panelShown);
  EXPECT_EQ(view.listHeight, 5);  // an empty short list
  EXPECT_TRUE(view.captured);
  combo.EditKeyDown(keys::kF4);
  EXPECT_FALSE(view.panelShown);

  Short();
  combo.DropButtonDown();
  EXPECT_EQ(view.listHeight, 2 * 16 + 5);
  EXPECT_FALSE(view.captured);                  // the button holds the mouse until it is released
  combo.List().HostedLeftButtonDown(500, 500);  // a press outside the list
  combo.List().HostedLeftButtonUp();
  EXPECT_FALSE(combo.DropDownOpen());

  combo.SetLongList(true);
  combo.SetDropDownCount(0);  // ignored
  combo.SetDropDownCount(2);
  combo.SetDropDownOpen(true);
  EXPECT_EQ(view.listHeight, 3 * 16 + 5);
  combo.Exit();
  EXPECT_FALSE(view.panelShown);
}

// The keyboard opens the panel three ways and closes it the same ways or with Escape; a simple
// box has no panel to open, and the keys leave its selection alone.
TEST_F(ComboBoxTest, KeysOpenAndCloseThePanelWithoutTheMouse) {
  Short();
  combo.SetStyle(TKXComboStyle::kxcsDropDown);
  const struct {
    const char* how;
    std::function<void()> open, close;
  } ways[] = {
      {"F4", [&] { combo.EditKeyDown(keys::kF4); }, [&] { combo.EditKeyDown(keys::kF4); }},
      {"Alt+Down", [&] { combo.EditAltKeyDown(keys::kDown); },
       [&] { combo.EditAltKeyDown(keys::kUp); }},
      {"Alt+Down, Escape", [&] { combo.EditAltKeyDown(keys::kDown); },
       [&] { combo.EditKeyDown(keys::kEscape); }},
  };
  for (const auto& w : ways) {
    w.open();
    EXPECT_TRUE(view.panelShown) << w.how;
    w.close();
    EXPECT_FALSE(view.panelShown) << w.how;
    EXPECT_EQ(combo.ItemIndex(), -1) << w.how;
  }
  combo.EditAltKeyDown(keys::kLeft);
  EXPECT_FALSE(view.panelShown);

  combo.SetStyle(TKXComboStyle::kxcsSimple);
  combo.EditAltKeyDown(keys::kDown);
  EXPECT_FALSE(combo.DropDownOpen());
}

TEST_F(ComboBoxTest, ArrowKeysOpenThePanelAndTakeTheFocusItem) {
  combo.SetStyle(TKXComboStyle::kxcsDropDown);
  Short();
  combo.EditKeyDown(keys::kDown);
  EXPECT_TRUE(combo.DropDownOpen());
  EXPECT_EQ(combo.ItemIndex(), 0);
  EXPECT_EQ(view.text, "ALPHA");
  combo.EditKeyDown(keys::kDown);
  EXPECT_EQ(view.text, "BETA");
  EXPECT_EQ(combo.LastInput(), "BETA");
}

TEST_F(ComboBoxTest, AClickOnAHostedItemSelectsAndClosesOnRelease) {
  combo.SetStyle(TKXComboStyle::kxcsDropDown);
  Short();
  int clicks = 0;
  combo.OnClick = [&] { ++clicks; };
  combo.SetDropDownOpen(true);
  combo.List().HostedLeftButtonDown(20, 18);
  EXPECT_EQ(view.text, "BETA");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(combo.DropDownOpen());
  combo.List().HostedLeftButtonUp();
  EXPECT_FALSE(combo.DropDownOpen());
}

TEST_F(ComboBoxTest, CheckBoxModeShowsCheckedItemsAndCancelRestores) {
  combo.SetStyle(TKXComboStyle::kxcsDropDown);
  Short();
  combo.List().Add("3^GAMMA");
  combo.SetCheckBoxes(true);
  EXPECT_TRUE(combo.ListItemsOnly());
  EXPECT_TRUE(view.checkBoxMode);
  combo.SetDropDownOpen(true);
  EXPECT_EQ(view.panelHeight, view.listHeight + 21);
  combo.List().ToggleCheck(0);
  combo.List().ToggleCheck(1);
  EXPECT_EQ(view.text, "ALPHA, BETA");
  changes = 0;
  combo.List().HostedLeftButtonDown(100, native.ClientHeight() + 5);  // Cancel (right half)
  combo.List().HostedLeftButtonUp();
  EXPECT_FALSE(combo.DropDownOpen());
  EXPECT_EQ(view.pressed, 2);
  EXPECT_EQ(combo.List().CheckMarkDigits(), "000");
  EXPECT_EQ(view.text, "");
  EXPECT_EQ(changes, 0);

  combo.SetDropDownOpen(true);
  combo.List().SetItemIndex(2);
  combo.EditKeyDown(keys::kSpace);
  combo.EditKeyDown(keys::kReturn);  // OK and close
  EXPECT_FALSE(combo.DropDownOpen());
  EXPECT_EQ(view.text, "GAMMA");
  EXPECT_EQ(changes, 1);

  std::string counted;
  combo.SetOnCheckedText([&](int n, std::string& text) { text = std::to_string(n) + " chosen"; });
  EXPECT_EQ(view.text, "1 chosen");
  combo.SetListItemsOnly(false);
  EXPECT_FALSE(combo.CheckBoxes());
}

TEST_F(ComboBoxTest, CheckBoxModeInSimpleStyleChangesOnEveryCheck) {
  Short();
  combo.SetCheckBoxes(true);
  combo.List().ToggleCheck(1);
  EXPECT_EQ(view.text, "BETA");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(combo.EditKeyPress(' '));
}

TEST_F(ComboBoxTest, KeysForTheFormAndThePauseEvent) {
  int pauses = 0;
  combo.OnKeyPause = [&] { ++pauses; };
  EXPECT_FALSE(combo.EditKeyPress('\r'));
  EXPECT_FALSE(combo.EditKeyPress('\t'));
  EXPECT_TRUE(combo.EditKeyPress('a'));
  combo.EditKeyDown(keys::kEscape);
  combo.EditKeyUp(keys::kEscape);
  EXPECT_EQ(view.passed, (std::vector<int>{keys::kEscape, -keys::kEscape}));
  timers.Advance(500);
  EXPECT_EQ(pauses, 1);
}

TEST_F(ComboBoxTest, LayoutFollowsTheFontAndStyle) {
  ComboLayout l = combo.ArrangeParts(121, 97, 13);
  EXPECT_EQ(l.editHeight, 21);
  EXPECT_EQ(l.listTop, 21);
  EXPECT_EQ(l.listHeight, 76);
  combo.SetStyle(TKXComboStyle::kxcsDropDown);
  l = combo.ArrangeParts(121, 97, 13);
  EXPECT_EQ(l.height, 21);
  EXPECT_EQ(l.buttonLeft, 103);
  EXPECT_EQ(l.buttonHeight, 16);
  EXPECT_EQ(l.editRectRight, 121 - 18);
}

TEST_F(ComboBoxTest, PressesRightOfTheItemsGoToTheScrollBar) {
  combo.SetStyle(TKXComboStyle::kxcsDropDown);
  Short();
  combo.SetDropDownOpen(true);
  const int right = native.ClientWidth();
  EXPECT_EQ(combo.List().HostedLeftButtonDown(right + 3, 10), THostedPress::ToNativeScrollBar);
  EXPECT_EQ(combo.List().HostedLeftButtonDown(native.Width() - 1, 10), THostedPress::None);
  combo.SetLongList(true);
  combo.List().SetScrollBarWidth(17);
  EXPECT_EQ(combo.List().HostedLeftButtonDown(right - 5, 10), THostedPress::ToScrollBar);
  EXPECT_EQ(combo.ItemIndex(), -1);  // no item taken
}

TEST_F(ComboBoxTest, AtAHigherDpiTheDesignedPartsScaleAndTheRowsFollowTheItemHeight) {
  native.dpi = base::Dpi(144);
  native.itemHeight = 23;  // the font's text height, grown with the display, + 3
  ComboLayout l = combo.ArrangeParts(180, 40, 19);
  EXPECT_EQ(l.editHeight, 19 + 12);
  combo.SetStyle(TKXComboStyle::kxcsDropDown);
  l = combo.ArrangeParts(180, 40, 19);
  EXPECT_EQ(l.buttonWidth, 20);  // 13 * 1.5, rounded
  EXPECT_EQ(l.buttonLeft, 180 - 27);
  EXPECT_EQ(l.buttonHeight, 31 - 8);

  Short();
  combo.List().Add("3^GAMMA");
  combo.SetCheckBoxes(true);
  combo.SetDropDownOpen(true);
  EXPECT_EQ(view.listHeight, 3 * 23 + 8);
  EXPECT_EQ(view.panelHeight, view.listHeight + 32);  // the OK and Cancel strip, 21 * 1.5
  combo.List().MouseDown(20, 23 + 5);                 // inside the wider check-box column
  EXPECT_EQ(combo.List().CheckMarks(1), 1);
  combo.List().HostedLeftButtonDown(100, native.ClientHeight() + 28);  // Cancel, low in its strip
  combo.List().HostedLeftButtonUp();
  EXPECT_EQ(view.pressed, 2);
}
