// Check boxes: the style they need and the check marks of the items.

#include "listctrls/ListBox.h"

namespace listctrls {

void TKXListBox::SetCheckBoxes(bool value) {
  if (value == checkBoxes_) return;
  checkBoxes_ = value;
  if (value) {
    if (style_ == TListBoxStyle::lbStandard) style_ = TListBoxStyle::lbOwnerDrawFixed;
    multiSelect_ = false;
  }
  native_.Invalidate();
}

void TKXListBox::SetStyle(TListBoxStyle style) {
  if (style == TListBoxStyle::lbStandard) checkBoxes_ = false;
  ChangeStyle(style);
}

void TKXListBox::ChangeStyle(TListBoxStyle style) {
  const bool wasHiding = hideSynonyms_;
  style_ = style;
  if (style != TListBoxStyle::lbOwnerDrawVariable) hideSynonyms_ = false;
  if (wasHiding != hideSynonyms_) Remeasure();
}

void TKXListBox::Remeasure() {
  // Re-adding every item asks the native control for each height again.
  RebuildItems();
}

void TKXListBox::ToggleCheck(int index) {
  TItemRec* rec = RecordAt(index);
  if (!checkBoxes_ || rec == nullptr) return;
  if (AllowGrayed)
    rec->CheckState = rec->CheckState == 0 ? 2 : rec->CheckState == 2 ? 1 : 0;
  else
    rec->CheckState = rec->CheckState == 0 ? 1 : 0;
  native_.InvalidateItem(index);
  if (OnClickCheck) OnClickCheck(index);
  if (host_ != nullptr) host_->RefreshCheckedText();
}

int TKXListBox::CheckMarks(int index) const {
  const TItemRec* rec = RecordAt(index);
  return rec == nullptr ? 0 : rec->CheckState;
}

void TKXListBox::SetCheckMarks(int index, int state) {
  TItemRec* rec = RecordAt(index);
  if (rec == nullptr || state < 0 || state > 2 || rec->CheckState == state) return;
  rec->CheckState = static_cast<uint8_t>(state);
  native_.InvalidateItem(index);
  if (OnClickCheck) OnClickCheck(index);
}

std::string TKXListBox::CheckMarkDigits() const {
  std::string digits;
  if (!checkBoxes_) return digits;
  for (int i = 0; i < native_.Count(); ++i) digits += static_cast<char>('0' + CheckMarks(i));
  return digits;
}

void TKXListBox::SetCheckMarkDigits(const std::string& digits) {
  for (int i = 0; i < native_.Count(); ++i) {
    const size_t at = static_cast<size_t>(i);
    const char c = at < digits.size() ? digits[at] : '0';
    SetCheckMarks(i, c >= '0' && c <= '2' ? c - '0' : 0);
  }
}

}  // namespace listctrls
