#include "listctrls/ComboBox.h"

#include <algorithm>

#include "listctrls/FlagScope.h"
#include "listctrls/Keys.h"

namespace listctrls {
namespace {

int Length(const std::string& s) {
  return static_cast<int>(s.size());
}

}  // namespace

TKXComboBox::TKXComboBox(TKXListBox& list, ComboView& view, platform::TimerFactory& timers)
    : list_(list), view_(view), timer_(timers.CreateTimer()) {
  timer_->SetInterval(kPauseMilliseconds);
  timer_->OnTimer = [this] { PauseTick(); };
  list_.OnClick = [this] { ListClick(); };
  list_.OnDblClick = [this] {
    if (OnDblClick) OnDblClick();
  };
  list_.OnClickCheck = [this](int) { ListCheckClicked(); };
  list_.OnNeedData = [this](const std::string& start, int direction, int insertAt) {
    if (OnNeedData) OnNeedData(*this, start.substr(0, 64), direction, insertAt);
  };
}

TKXComboBox::~TKXComboBox() {
  timer_->OnTimer = nullptr;
  list_.SetHost(nullptr);
  list_.OnClick = nullptr;
  list_.OnDblClick = nullptr;
  list_.OnClickCheck = nullptr;
  list_.OnNeedData = nullptr;
}

void TKXComboBox::SetStyle(TKXComboStyle style) {
  if (style == style_) return;
  SetDropDownOpen(false);
  style_ = style;
  list_.SetHost(style == TKXComboStyle::kxcsDropDown ? this : nullptr);
}

void TKXComboBox::SetListItemsOnly(bool value) {
  listItemsOnly_ = value;
  if (!value) SetCheckBoxes(false);
}

void TKXComboBox::SetCheckBoxes(bool value) {
  if (value == checkBoxes_) return;
  SetDropDownOpen(false);
  checkBoxes_ = value;
  list_.SetCheckBoxes(value);
  view_.SetCheckBoxMode(value);
  if (value) {
    listItemsOnly_ = true;
    AutoSelect = false;
    ShowFromSelf(EditTextFor(-1));
  }
}

void TKXComboBox::SetOnCheckedText(std::function<void(int, std::string&)> handler) {
  onCheckedText_ = std::move(handler);
  ShowFromSelf(EditTextFor(-1));
}

void TKXComboBox::ShowFromSelf(const std::string& text) {
  FlagScope self(fromSelf_);
  view_.SetEditText(text);
}

std::string TKXComboBox::EditTextFor(int index) const {
  if (!checkBoxes_) return list_.ShownTextAt(index);
  std::string text;
  int checked = 0;
  for (int i = 0; i < list_.Count(); ++i) {
    if (list_.CheckMarks(i) != 1) continue;
    if (checked++ > 0) text += ", ";
    text += list_.ShownTextAt(i);
  }
  if (onCheckedText_) onCheckedText_(checked, text);
  return text;
}

void TKXComboBox::SetItemIndex(int index) {
  list_.SetItemIndex(index);
  if (index == -1)
    list_.SetFocusIndex(-1);
  else
    list_.MoveFocus(index);
  list_.HideTip();
  const int selected = list_.ItemIndex();
  const std::string text = checkBoxes_    ? EditTextFor(-1)
                           : selected < 0 ? std::string()
                                          : EditTextFor(selected);
  {
    FlagScope self(fromSelf_);
    view_.SetEditText(text);
    lastInput_ = text;
  }
  view_.PostSelectAll();
}

int TKXComboBox::SelectEntry(int64_t entry) {
  const int index = list_.SelectEntry(entry);
  SetItemIndex(index);
  return index;
}

void TKXComboBox::SetDropDownOpen(bool open) {
  if (style_ != TKXComboStyle::kxcsDropDown || open == dropDownOpen_) return;
  if (open) {
    if (OnDropDown) OnDropDown();
    const int rows =
        list_.LongList() ? std::max(dropDownCount_, 3) : std::min(dropDownCount_, list_.Count());
    const int listHeight = rows * list_.ItemHeight() + list_.Scaled(5);
    const int panelHeight = listHeight + (checkBoxes_ ? list_.Scaled(kPanelButtonHeight) : 0);
    if (checkBoxes_) savedChecks_ = list_.CheckMarkDigits();
    dropDownOpen_ = true;
    view_.ShowDropPanel(listHeight, panelHeight, !dropButtonDown_);
  } else {
    if (OnDropDownClose) OnDropDownClose();
    dropDownOpen_ = false;
    view_.HideDropPanel();
    if (checkBoxes_ && OnChange && list_.CheckMarkDigits() != savedChecks_) OnChange();
  }
}

void TKXComboBox::DropButtonDown() {
  dropButtonDown_ = true;
  SetDropDownOpen(!dropDownOpen_);
  dropButtonDown_ = false;
}

void TKXComboBox::DropButtonUp() {
  view_.FocusEdit();
}

void TKXComboBox::EditChanged() {
  if (fromSelf_) return;
  changePending_ = true;
  const bool typed = !keysDown_.empty() || charInFlight_;
  charInFlight_ = false;
  if (!list_.LongList() || !typed) {
    MatchTypedText();
    return;
  }
  // A key released before its character arrived armed the pause already; arm it again so that
  // the search runs a pause after this change, once the edit is done with the key.
  if (keysDown_.empty()) ArmPauseTimer();
}

void TKXComboBox::ArmPauseTimer() {
  if (!list_.LongList() && !OnKeyPause) return;
  timer_->SetEnabled(false);
  timer_->SetInterval(kPauseMilliseconds);
  timer_->SetEnabled(true);
}

void TKXComboBox::PauseTick() {
  StopPauseTimer();
  if (list_.LongList() && changePending_) MatchTypedText();
  if (OnKeyPause) OnKeyPause();
}

void TKXComboBox::MatchTypedText() {
  changePending_ = false;
  const std::string text = view_.EditText();
  const int caret = std::clamp(view_.SelStart(), 0, Length(text));
  if (!listItemsOnly_ && !text.empty() && caret == 0) return;
  const std::string typed = text.substr(0, static_cast<size_t>(caret));
  if (!typed.empty() && typed == lastSearched_ && !checkBoxes_) return;
  lastSearched_ = typed;
  const unsigned pressesBefore = keyPresses_;
  const int index = list_.SelectPrefix(typed);
  if (changePending_ || keyPresses_ != pressesBefore) {
    // The user typed on while the completion was looked for: it no longer fits what the edit
    // holds, and written now it would be typed into. The next pause searches the new text.
    lastSearched_.clear();
    return;
  }
  if (listItemsOnly_ && index < 0 && !typed.empty()) {
    // The typed character is refused: back to what matched before.
    int again = -1;
    {
      FlagScope self(fromSelf_);
      again = list_.SelectPrefix(lastInput_);
    }
    const std::string shown = EditTextFor(again);
    if (checkBoxes_)
      ShowFromSelf(shown);
    else
      WriteCompletion(shown, Length(lastInput_), lastInput_, Length(lastInput_));
    return;
  }
  if (index < 0) {
    FlagScope self(fromSelf_);
    view_.SetEditText(checkBoxes_ ? EditTextFor(-1) : typed);
    view_.SetSelection(Length(typed), Length(typed));
  } else if (checkBoxes_) {
    ShowFromSelf(EditTextFor(index));
    lastInput_ = typed;
  } else {
    if (!WriteCompletion(EditTextFor(index), Length(typed), text, caret)) return;
    lastInput_ = typed;
  }
  if (!checkBoxes_ && OnChange) OnChange();
}

bool TKXComboBox::WriteCompletion(const std::string& shown, int typedLength,
                                  const std::string& before, int caret) {
  const int start = std::min(typedLength, Length(shown));
  {
    FlagScope self(fromSelf_);
    view_.SetEditText(shown);
    view_.SetSelection(Length(shown), start);
  }
  if (view_.EditText() == shown && view_.SelStart() == start && view_.SelEnd() == Length(shown))
    return true;
  // The edit did not take the completion as written (a key of the user's got in between, or
  // the selection met a shorter text). Left so, the next key would be typed into the middle of
  // the name: the edit gets back what the user had typed, and the next pause tries again.
  {
    FlagScope self(fromSelf_);
    view_.SetEditText(before);
    view_.SetSelection(caret, caret);
  }
  lastSearched_.clear();
  changePending_ = true;
  if (refusedAtPresses_ != keyPresses_) {
    refusedAtPresses_ = keyPresses_;
    ArmPauseTimer();
  }
  return false;
}

void TKXComboBox::EditKeyDown(int key) {
  using namespace keys;
  ++keyPresses_;
  charInFlight_ = false;
  if (key == kReturn && list_.LongList() && changePending_) MatchTypedText();
  if (key == kTab || key == kReturn || key == kEscape) view_.PassKeyToParent(key, true);
  StopPauseTimer();
  if (OnKeyDown) OnKeyDown(key);
  const bool moving = key == kPrior || key == kNext || key == kUp || key == kDown;
  if (moving) {
    if (style_ == TKXComboStyle::kxcsDropDown && !dropDownOpen_) SetDropDownOpen(true);
    if (list_.ItemIndex() < 0) list_.SetFocusIndex(-1);
    list_.KeyDown(key);
  }
  if (moving || key == kReturn || key == kTakeFocusItem) {
    list_.KeyDown(kTakeFocusItem);
    FlagScope self(fromSelf_);
    if (list_.ItemIndex() >= 0) {
      view_.SetEditText(EditTextFor(list_.ItemIndex()));
      lastInput_ = view_.EditText();
    }
  }
  if (key == kBack) {
    FlagScope self(fromSelf_);
    const std::string text = view_.EditText();
    const int caret = std::clamp(view_.SelStart(), 0, Length(text));
    const std::string cut = text.substr(0, static_cast<size_t>(caret));
    view_.SetEditText(checkBoxes_ ? EditTextFor(-1) : cut);
    lastInput_ = cut;
    view_.SetSelection(caret, caret);
  }
  if (key == kF4 && style_ == TKXComboStyle::kxcsDropDown) SetDropDownOpen(!dropDownOpen_);
  // Escape closes an open panel, so whatever the keyboard opened it can close again.
  if (key == kEscape && style_ == TKXComboStyle::kxcsDropDown && !checkBoxes_)
    SetDropDownOpen(false);
  if (key == kSpace && checkBoxes_ && list_.ItemIndex() >= 0) list_.ToggleCheck(list_.ItemIndex());
  if (style_ == TKXComboStyle::kxcsDropDown && checkBoxes_) {
    if (key == kReturn) FinishChecking(true, true);
    if (key == kEscape) FinishChecking(false, true);
  }
  if (std::find(keysDown_.begin(), keysDown_.end(), key) == keysDown_.end())
    keysDown_.push_back(key);
}

void TKXComboBox::EditAltKeyDown(int key) {
  using namespace keys;
  if ((key == kDown || key == kUp) && style_ == TKXComboStyle::kxcsDropDown)
    SetDropDownOpen(!dropDownOpen_);
}

bool TKXComboBox::EditKeyPress(char c) {
  if (c == '\t' || c == '\r') return false;
  if (checkBoxes_ && c == ' ') return false;
  if (OnKeyPress) OnKeyPress(c);
  charInFlight_ = true;
  return true;
}

void TKXComboBox::EditKeyUp(int key) {
  keysDown_.erase(std::remove(keysDown_.begin(), keysDown_.end(), key), keysDown_.end());
  if (key == keys::kTab || key == keys::kReturn || key == keys::kEscape)
    view_.PassKeyToParent(key, false);
  if (OnKeyUp) OnKeyUp(key);
  if (keysDown_.empty()) ArmPauseTimer();
}

void TKXComboBox::Enter() {
  if (OnEnter) OnEnter();
}

void TKXComboBox::FocusLost() {
  // Keys held now are released in whichever window has the focus next: their releases never
  // come here, and would keep the pause from arming once the focus is back.
  keysDown_.clear();
  charInFlight_ = false;
}

void TKXComboBox::Exit() {
  FocusLost();
  SetDropDownOpen(false);
  if (timer_->Enabled()) {
    StopPauseTimer();
    if (list_.LongList() && changePending_) MatchTypedText();
  }
  if (OnExit) OnExit();
}

void TKXComboBox::FinishChecking(bool ok, bool close) {
  view_.PressPanelButton(ok);
  if (!ok) list_.SetCheckMarkDigits(savedChecks_);
  if (close) {
    list_.clickedInList = false;
    SetDropDownOpen(false);
  }
  RefreshCheckedText();
}

void TKXComboBox::RefreshCheckedText() {
  ShowFromSelf(EditTextFor(-1));
}

void TKXComboBox::ListClick() {
  const int selected = list_.ItemIndex();
  if (selected >= 0) {
    FlagScope self(fromSelf_);
    list_.SetFocusIndex(selected);
    view_.SetEditText(EditTextFor(selected));
    lastInput_ = view_.EditText();
    if (!checkBoxes_) view_.PostSelectAll();
    view_.FocusEdit();
  }
  if (OnClick) OnClick();
  if (!checkBoxes_ && OnChange) OnChange();
}

void TKXComboBox::ListCheckClicked() {
  RefreshCheckedText();
  if (style_ == TKXComboStyle::kxcsSimple && OnChange) OnChange();
}

ComboLayout TKXComboBox::ArrangeParts(int width, int height, int fontTextHeight) {
  SetDropDownOpen(false);
  ComboLayout l;
  l.editHeight = fontTextHeight + list_.Scaled(8);
  l.buttonWidth = list_.Scaled(13);
  l.height = std::max(height, l.editHeight);
  if (style_ == TKXComboStyle::kxcsSimple) {
    l.listTop = l.editHeight;
    l.listHeight = l.height - l.editHeight;
    l.editRectRight = width - list_.Scaled(5);
  } else {
    l.height = l.editHeight;
    l.buttonLeft = width - list_.Scaled(18);
    l.buttonHeight = l.editHeight - list_.Scaled(5);
    l.editRectRight = width - (l.buttonWidth + list_.Scaled(5));
  }
  l.editRectBottom = l.height + 1;
  return l;
}

}  // namespace listctrls
