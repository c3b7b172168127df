// What the items show: pieces of the full text, the tab stops, the rebuild when either changes.

#include "listctrls/ListBox.h"

#include <algorithm>

#include "base/Strings.h"
#include "listctrls/ListTables.h"

namespace listctrls {

std::string TKXListBox::ShownTextFor(const std::string& full) const {
  return listctrls::ShownTextFor(full, pieces_, delimiter_, separator_);
}

std::string TKXListBox::ShownTextAt(int index) const {
  std::string shown;
  if (!native_.GetText(index, shown)) return {};
  return shown;
}

std::string TKXListBox::Pieces() const {
  return JoinNumbers(pieces_);
}

void TKXListBox::SetPieces(const std::string& list) {
  pieces_ = ParseNumberList(list, false);
  RebuildItems();
}

void TKXListBox::SetDelimiter(char delimiter) {
  delimiter_ = delimiter;
  RebuildItems();
}

std::string TKXListBox::TabPositions() const {
  return JoinNumbers(tabPosInPixels_ ? pixelTabs_ : charTabs_);
}

void TKXListBox::SetTabPositions(const std::string& list) {
  const std::vector<int> positions = ParseTabPositions(list);  // raises before anything changes
  if (tabPosInPixels_)
    pixelTabs_ = positions;
  else
    charTabs_ = positions;
  ApplyTabStops();
  separator_ = charTabs_.empty() ? ' ' : '\t';
  RebuildItems();
}

void TKXListBox::SetTabPosInPixels(bool value) {
  if (value == tabPosInPixels_) return;
  tabPosInPixels_ = value;
  ApplyTabStops();
}

void TKXListBox::ApplyTabStops() {
  const TabTables t = ConvertTabs(tabPosInPixels_ ? pixelTabs_ : charTabs_, tabPosInPixels_,
                                  native_.AverageCharWidth());
  charTabs_ = t.characters;
  pixelTabs_ = t.pixels;
  native_.SetTabStops(t.dialogUnits);
  native_.Invalidate();
}

void TKXListBox::RebuildItems() {
  // The records leave the table in the items' order and come back with their new shown texts.
  std::vector<std::unique_ptr<TItemRec>> old;
  old.reserve(static_cast<size_t>(native_.Count()));
  for (int i = 0; i < native_.Count(); ++i) {
    const auto found = records_.find(native_.ItemData(i));
    if (found != records_.end()) old.push_back(std::move(found->second));
    native_.SetItemData(i, 0);
  }
  records_.clear();
  const int selected = native_.CurSel();
  const int top = native_.TopIndex();
  const int waterline = waterline_;
  native_.ResetContent();
  for (auto& rec : old) {
    rec->ShownText = ShownTextFor(rec->FullText);
    NativeAdd(std::move(rec), -1);
  }
  // The fixed items stay fixed and the view stays where it was.
  waterline_ = std::min(waterline, native_.Count());
  if (selected >= 0) native_.SetCurSel(selected);
  native_.SetTopIndex(top);
}

void TKXListBox::FontChanged() {
  ApplyTabStops();
  Resized();
}

void TKXListBox::Resized() {
  const int h = native_.ItemHeight();
  pageStep_ = h > 0 ? native_.Height() / h - 1 : 0;
  if (pageStep_ < 0) pageStep_ = 0;
}

int64_t TKXListBox::EntryNumberAt(int index) const {
  const TItemRec* rec = RecordAt(index);
  if (rec == nullptr) return 0;
  int64_t value = 0;
  if (!base::TryStrToInt64(std::string(PieceOf(rec->FullText, delimiter_, 1)), value)) return 0;
  return value;
}

int TKXListBox::SelectEntry(int64_t entry) {
  for (int i = 0; i < native_.Count(); ++i) {
    if (EntryNumberAt(i) == entry) {
      SetItemIndex(i);
      return i;
    }
  }
  return -1;
}

}  // namespace listctrls
