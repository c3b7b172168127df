// The selection, the list's own focus item, keys and incremental search by prefix.

#include "listctrls/ListBox.h"

#include <algorithm>

#include "base/Strings.h"
#include "listctrls/Keys.h"

namespace listctrls {
namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         base::CompareText(std::string_view(text).substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

void TKXListBox::SetItemIndex(int index) {
  native_.SetCurSel(index >= 0 && index < native_.Count() ? index : -1);
  SignalIndexChange();
}

void TKXListBox::SetMultiSelect(bool value) {
  multiSelect_ = value;
  if (value) checkBoxes_ = false;
}

void TKXListBox::SignalIndexChange() {
  const int now = native_.CurSel();
  if (now == lastReportedIndex_) return;
  lastReportedIndex_ = now;
  if (OnChange) OnChange();
}

void TKXListBox::MoveFocus(int target) {
  if (longList_) target = LongMoveFocus(target);
  const int count = native_.Count();
  if (target == FocusFirst || target < 0) target = 0;
  if (target == FocusLast || target >= count) target = count - 1;
  const int was = focusIndex_;
  focusIndex_ = target;
  // The focus frame moves with the focus item: both rows are drawn again.
  if (was != target) {
    if (was >= 0) native_.InvalidateItem(was);
    if (target >= 0) native_.InvalidateItem(target);
  }
  if (multiSelect_) {
    native_.SetCaretIndex(target);
  } else if (target >= 0) {
    const int top = native_.TopIndex();
    if (target < top)
      native_.SetTopIndex(target);
    else if (target > top + pageStep_)
      native_.SetTopIndex(std::max(target - pageStep_, 0));
  }
  if (ItemTipEnable) native_.PostShowItemTip(target);
}

void TKXListBox::KeyDown(int key) {
  switch (key) {
    case keys::kLeft:
    case keys::kUp:
      MoveFocus(focusIndex_ - 1);
      break;
    case keys::kRight:
    case keys::kDown:
      MoveFocus(focusIndex_ + 1);
      break;
    case keys::kPrior:
      MoveFocus(focusIndex_ - pageStep_);
      break;
    case keys::kNext:
      MoveFocus(focusIndex_ + pageStep_);
      break;
    case keys::kHome:
      MoveFocus(FocusFirst);
      break;
    case keys::kEnd:
      MoveFocus(FocusLast);
      break;
    case keys::kReturn:
    case keys::kSpace:
    case keys::kTakeFocusItem:
      if (focusIndex_ >= 0 && focusIndex_ < native_.Count()) {
        if (multiSelect_)
          native_.SetSelected(focusIndex_, !native_.Selected(focusIndex_));
        else
          SetItemIndex(focusIndex_);
        Click();  // what the selection-change notice to the parent runs
      }
      break;
    default:
      break;
  }
}

void TKXListBox::KeyPress(char c) {
  if (c == ' ') ToggleCheck(ItemIndex());
}

void TKXListBox::Click() {
  SignalIndexChange();
  if (OnClick) OnClick();
}

int TKXListBox::KeyFrom(const std::string& text, std::string& key) const {
  key = base::UpperCase(text);
  if (!key.empty()) {
    key.back() = static_cast<char>(static_cast<unsigned char>(key.back()) - 1);
    key += '~';
  }
  return static_cast<int>(key.size());
}

int TKXListBox::SelectPrefix(const std::string& text) {
  int result = -1;
  if (!longList_) {
    if (!text.empty()) result = native_.FindPrefix(-1, text);
  } else if (!text.empty()) {
    if (native_.ScrollThumb() == 0) {
      for (int i = 0; i < waterline_ && i < native_.Count(); ++i) {
        if (StartsWithNoCase(ShownTextAt(i), text)) {
          result = i;
          break;
        }
      }
    }
    if (result < 0) {
      const int count = native_.Count();
      const bool within = count > waterline_ &&
                          base::CompareText(text, ShownTextAt(waterline_)) >= 0 &&
                          base::CompareText(text, ShownTextAt(count - 1)) <= 0;
      if (!within) {
        std::string key;
        KeyFrom(text, key);
        RequestData(NeedAtPosition, key);
      }
      const int found = native_.FindPrefix(waterline_ - 1, text);
      if (found >= waterline_) {
        MoveFocus(found);
        result = focusIndex_;
      }
      native_.HideItemTip();
    }
  }
  SetItemIndex(result);
  focusIndex_ = result;
  if (result >= 0) native_.SetTopIndex(result);
  if (longList_) native_.SetScrollThumb(ScrollPositionOfTop());
  return result;
}

int TKXListBox::IndexAtY(int y) const {
  const int h = native_.ItemHeight();
  if (h <= 0) return native_.TopIndex();
  if (!hideSynonyms_) return y / h + native_.TopIndex();
  const int count = native_.Count();
  for (int i = native_.TopIndex(); i < count; ++i) {
    if (native_.ItemHeightAt(i) == 0) continue;
    y -= h;
    if (y < 0) return i;
  }
  return count;
}

}  // namespace listctrls
