// The mouse over the list and the item tip, in a form of its own and hosted in a combo box.

#include "listctrls/ListBox.h"

namespace listctrls {

int TKXListBox::ItemAreaWidth() const {
  return native_.ClientWidth() - (longList_ ? scrollBarWidth_ : 0);
}

void TKXListBox::MouseDown(int x, int y) {
  native_.HideItemTip();
  if (!checkBoxes_) return;
  if (x < 0 || x > native_.ClientWidth() || y < 0 || y > native_.ClientHeight()) return;
  const int index = IndexAtY(y);
  if (index >= 0 && (CheckEntireLine || x < native_.Scaled(kCheckBoxColumn))) ToggleCheck(index);
}

void TKXListBox::MouseMove(int x, int y) {
  if (!ItemTipEnable || !native_.ApplicationActive()) return;
  if (x == lastX_ && y == lastY_ && !tipFromHint_) return;
  lastX_ = x;
  lastY_ = y;
  if (x < 0 || x >= native_.ClientWidth() || y < 0 || y >= native_.ClientHeight()) {
    native_.HideItemTip();
    tipFromHint_ = false;
    tipItem_ = -1;
    return;
  }
  if (ShowHint && !tipFromHint_) return;
  const int h = native_.ItemHeight();
  if (h <= 0) return;
  const int index = IndexAtY(y);
  const int row = y / h;
  if (index == tipItem_) return;
  if (index >= 0 && index < native_.Count() && (row + 1) * h < native_.Height()) {
    native_.ShowItemTip(index, row * h, true);
    tipItem_ = index;
  } else {
    native_.HideItemTip();
    tipItem_ = -1;
  }
}

void TKXListBox::HintShown(int x, int y) {
  tipFromHint_ = true;
  MouseMove(x, y);
}

void TKXListBox::Exit() {
  native_.HideItemTip();
  tipFromHint_ = false;
}

void TKXListBox::RightButtonUp(int x, int y) {
  if (!RightClickSelect || host_ != nullptr) return;
  const bool inside = x >= 0 && x < ItemAreaWidth() && y >= 0 && y < native_.ClientHeight();
  const int index = inside ? IndexAtY(y) : -1;
  SetItemIndex(index < native_.Count() ? index : -1);
}

void TKXListBox::ShowItemTipMessage(int posted) {
  if (host_ != nullptr && !host_->DroppedDown()) return;
  if (!native_.ListIsActiveControl()) return;
  if (focusIndex_ < 0 || focusIndex_ >= native_.Count()) return;
  const int top = native_.TopIndex();
  int row = posted;
  if (hideSynonyms_) {
    row = top;
    for (int i = top; i < posted && i < native_.Count(); ++i)
      if (native_.ItemHeightAt(i) != 0) ++row;
  }
  native_.ShowItemTip(focusIndex_, (row - top) * native_.ItemHeight(), host_ == nullptr);
}

THostedPress TKXListBox::HostedLeftButtonDown(int x, int y) {
  clickedInList = false;
  const int area = ItemAreaWidth();
  const int height = native_.ClientHeight();
  if (x >= 0 && x < area && y >= 0 && y < height) {
    const int index = IndexAtY(y);
    if (index >= 0 && index < native_.Count()) SetItemIndex(index);
    if (host_ != nullptr) host_->ListItemClicked();
    clickedInList = true;
    return THostedPress::None;
  }
  // The strip right of the items is the scroll bar: the own one in long mode, else the native.
  if (x > area && x <= native_.Width() - 2 && y >= 0 && y < height)
    return longList_ ? THostedPress::ToScrollBar : THostedPress::ToNativeScrollBar;
  if (checkBoxes_ && y >= height && y < height + native_.Scaled(kPanelButtonHeight) && x >= 0 &&
      x < native_.ClientWidth() + 4 && host_ != nullptr)
    host_->PanelButtonPressed(x <= (native_.ClientWidth() + 4) / 2);
  return THostedPress::None;
}

void TKXListBox::HostedLeftButtonUp() {
  if (!(checkBoxes_ && clickedInList) && host_ != nullptr) host_->CloseDropDown();
  clickedInList = false;
}

THostedPress TKXListBox::HostedDoubleClick(int x, int y) {
  if (checkBoxes_) clickedInList = true;
  if (native_.Count() > pageStep_ + 1 && x > ItemAreaWidth() && x <= native_.Width() - 2 &&
      y >= 0 && y < native_.ClientHeight())
    return longList_ ? THostedPress::ToScrollBar : THostedPress::ToNativeScrollBar;
  return THostedPress::None;
}

void TKXListBox::CancelMode() {
  native_.HideItemTip();
  if (host_ != nullptr) host_->CloseDropDown();
}

}  // namespace listctrls
