// The long list: the fixed items above the waterline, pages asked for and dropped as one scrolls.

#include "listctrls/ListBox.h"

#include <algorithm>

#include "base/Strings.h"
#include "listctrls/FlagScope.h"
#include "listctrls/ScrollKeys.h"

namespace listctrls {

void TKXListBox::SetLongList(bool value) {
  if (value == longList_) return;
  longList_ = value;
  if (value) {
    multiSelect_ = false;
  } else {
    SetHideSynonyms(false);
  }
}

void TKXListBox::Loaded() {
  if (longList_) waterline_ = native_.Count();
  ApplyTabStops();
}

void TKXListBox::StartLongList(const std::string& text) {
  if (!longList_) return;
  std::string key;
  KeyFrom(text, key);
  RequestData(NeedAtPosition, key);
  native_.SetTopIndex(key.empty() ? 0 : waterline_);
  native_.SetScrollThumb(ScrollPositionOfTop());
}

void TKXListBox::RequestData(int direction, std::string start) {
  FlagScope busy(inDataRequest_);
  pendingDirection_ = direction;
  native_.SetRedraw(false);
  struct Resume {
    NativeList& n;
    ~Resume() {
      n.SetRedraw(true);
      n.Invalidate();
    }
  } resume{native_};
  if (native_.Count() > kLongListHoldLimit) DropLongItems();
  const int count = native_.Count();
  if (direction == NeedBackward) {
    if (count > waterline_) start = base::UpperCase(ShownTextAt(waterline_));
  } else if (direction == NeedForward) {
    if (count > waterline_) start = base::UpperCase(ShownTextAt(count - 1));
  } else {
    DropLongItems();
    if (start == EndMarker()) {
      direction = NeedBackward;
      start.clear();
    } else {
      direction = NeedForward;
    }
  }
  if (start.size() > 128) start.resize(128);
  for (size_t i = 0; i < start.size(); ++i) {
    if (static_cast<unsigned char>(start[i]) < 32) {
      start.resize(i);
      break;
    }
  }
  pendingDirection_ = direction;
  pendingInsertAt_ = direction == NeedForward ? native_.Count() : waterline_;
  if (OnNeedData) OnNeedData(start.substr(0, 64), direction, pendingInsertAt_);
}

void TKXListBox::DropLongItems() {
  int from = native_.Count() - 1;
  int to = from + 1;  // empty range unless set below
  if (pendingDirection_ == NeedBackward)
    to = std::max(currentTop_ + pageStep_, waterline_);
  else if (pendingDirection_ == NeedAtPosition)
    to = waterline_;
  else {
    from = currentTop_ - 1;
    to = waterline_;
  }
  from = std::min(from, native_.Count() - 1);
  for (int i = from; i >= to && i >= waterline_; --i) Delete(i);
}

void TKXListBox::SupplyPage(const std::vector<std::string>& lines) {
  const int n = static_cast<int>(lines.size());
  if (n == 0) return;
  const bool hasLong = native_.Count() > waterline_;
  if (pendingDirection_ == NeedBackward && hasLong) {
    const TItemRec* first = RecordAt(waterline_);
    if (first != nullptr && base::SameText(lines.back(), first->FullText)) return;
  }
  // Either way the lines end up in ascending order.
  const bool descending =
      base::CompareText(ShownTextFor(lines.front()), ShownTextFor(lines.back())) > 0;
  // Lines are placed by the rules of a data request even when one arrives late.
  FlagScope busy(inDataRequest_);
  if (pendingDirection_ == NeedBackward) {
    int at = std::min(pendingInsertAt_, native_.Count());
    for (int k = 0; k < n; ++k) {
      const std::string& line = lines[static_cast<size_t>(descending ? n - 1 - k : k)];
      Insert(at++, line);
    }
  } else {
    for (int k = 0; k < n; ++k) Add(lines[static_cast<size_t>(descending ? n - 1 - k : k)]);
  }
}

void TKXListBox::LongScroll(TScrollCode code, int& position) {
  native_.HideItemTip();
  currentTop_ = native_.TopIndex();
  if (code == TScrollCode::scPosition) {
    const int p = std::clamp(position, 0, 100);
    RequestData(NeedAtPosition, ScrollKeys()[static_cast<size_t>(p)]);
    const int count = native_.Count();
    const int top = p == 0 ? 0 : p < 100 ? waterline_ : std::max(count - pageStep_, 0);
    native_.SetTopIndex(top);
    focusIndex_ = native_.TopIndex();
  } else if (!hideSynonyms_) {
    switch (code) {
      case TScrollCode::scLineUp:
      case TScrollCode::scPageUp:
        if (currentTop_ - pageStep_ < waterline_) RequestData(NeedBackward, "");
        native_.SetTopIndex(
            std::max(currentTop_ - (code == TScrollCode::scLineUp ? 1 : pageStep_), 0));
        break;
      case TScrollCode::scLineDown:
      case TScrollCode::scPageDown:
        if (native_.Count() - 1 < 2 * pageStep_ + currentTop_) RequestData(NeedForward, "");
        native_.SetTopIndex(std::min(
            currentTop_ + (code == TScrollCode::scLineDown ? 1 : pageStep_), native_.Count() - 1));
        break;
      default:
        return;
    }
  } else {
    int step = 0;
    int rows = 0;
    switch (code) {
      case TScrollCode::scLineDown:
        step = 1, rows = 1;
        break;
      case TScrollCode::scPageDown:
        step = 1, rows = pageStep_;
        break;
      case TScrollCode::scLineUp:
        step = -1, rows = 1;
        break;
      case TScrollCode::scPageUp:
        step = -1, rows = pageStep_;
        break;
      default:
        return;
    }
    int moved = 0;
    // Each pass either moves or requests once; a request that brings nothing ends the walk.
    for (int guard = 0; moved < rows && guard < 100000; ++guard) {
      if (step > 0) {
        if (native_.Count() - 1 < 2 * pageStep_ + currentTop_) {
          const int before = native_.Count();
          RequestData(NeedForward, "");
          if (native_.Count() <= before && currentTop_ >= native_.Count() - 1) break;
        }
        if (currentTop_ >= native_.Count() - 1) break;
      } else {
        if (currentTop_ - pageStep_ < waterline_) {
          const int before = native_.Count();
          RequestData(NeedBackward, "");
          if (native_.Count() <= before && currentTop_ <= 0) break;
        }
        if (currentTop_ <= 0) break;
      }
      currentTop_ += step;
      if (native_.ItemHeightAt(currentTop_) != 0) ++moved;
    }
    native_.SetTopIndex(currentTop_);
  }
  if (position > 0 && position < 100) position = ScrollPositionOfTop();
}

int TKXListBox::ScrollPositionOfTop() const {
  const int top = native_.TopIndex();
  if (waterline_ > 0 && top < waterline_) return 0;
  return ScrollPositionFor(ShownTextAt(top));
}

int TKXListBox::LongMoveFocus(int target) {
  if (target == FocusFirst || target == FocusLast) {
    int p = target == FocusFirst ? 0 : 100;
    LongScroll(TScrollCode::scPosition, p);
    native_.SetScrollThumb(p);
    return p == 0 ? focusIndex_ : focusIndex_ + pageStep_;
  }
  const int d = target - native_.TopIndex();
  int p = 50;
  topShift_ = 0;
  if (d < 0) {
    if (d == -pageStep_) {
      LongScroll(TScrollCode::scPageUp, p);
    } else {
      for (int k = 0; k < -d; ++k) LongScroll(TScrollCode::scLineUp, p);
    }
    native_.SetScrollThumb(p);
  } else if (d > pageStep_) {
    if (d == 2 * pageStep_) {
      LongScroll(TScrollCode::scPageDown, p);
    } else {
      for (int k = 0; k < d - pageStep_; ++k) LongScroll(TScrollCode::scLineDown, p);
    }
    native_.SetScrollThumb(p);
  }
  // Lines inserted or dropped above the view moved the target item.
  target += topShift_;
  topShift_ = 0;
  if (hideSynonyms_) {
    const bool down = target >= focusIndex_;
    while (target >= 0 && target < native_.Count() && native_.ItemHeightAt(target) == 0)
      target += down ? 1 : -1;
  }
  return target;
}

}  // namespace listctrls
