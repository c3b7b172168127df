#include "listctrls/ListBox.h"

#include <algorithm>
#include <cstdlib>

#include "base/Exception.h"
#include "base/Strings.h"
#include "listctrls/Keys.h"
#include "listctrls/ListTables.h"
#include "listctrls/ScrollKeys.h"

namespace listctrls {
namespace {

const char* const kSyncError = "Error in Listbox data synchronization";

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         base::CompareText(std::string_view(text).substr(0, prefix.size()), prefix) == 0;
}

// Clears a flag however the block ends.
struct FlagScope {
  explicit FlagScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = before_; }
  bool& flag_;
  bool before_;
};

}  // namespace

TKXListBox::TKXListBox(NativeList& native) : native_(native) {
  native_.measureItem = [this](const std::string& shown) { return MeasureItem(shown); };
  Resized();
}

TKXListBox::~TKXListBox() {
  native_.HideItemTip();
  FreeAllRecords();
  native_.measureItem = nullptr;
}

// --- records ---------------------------------------------------------------------------------

TItemRec* TKXListBox::RecordAt(int index) const {
  if (index < 0 || index >= native_.Count()) return nullptr;
  const auto found = records_.find(native_.ItemData(index));
  return found == records_.end() ? nullptr : found->second.get();
}

void TKXListBox::Release(int index) {
  records_.erase(native_.ItemData(index));
  native_.SetItemData(index, 0);
}

void TKXListBox::CheckSync(int index, const TItemRec& rec) const {
  std::string shown;
  if (native_.GetText(index, shown) && shown != rec.ShownText) throw base::Exception(kSyncError);
}

int TKXListBox::NativeAdd(std::unique_ptr<TItemRec> rec, int index) {
  const int at =
      index < 0 ? native_.AddString(rec->ShownText) : native_.InsertString(index, rec->ShownText);
  if (at < 0) return -1;
  // Key 0 is no record: the data of an item the control holds without one.
  if (++lastKey_ == 0) ++lastKey_;
  records_[lastKey_] = std::move(rec);
  native_.SetItemData(at, lastKey_);
  return at;
}

int TKXListBox::Add(const std::string& full, uintptr_t object) {
  // A long list keeps what the program adds above the paged part.
  if (longList_ && !inDataRequest_) {
    const int at = waterline_;
    Insert(at, full, object);
    return at;
  }
  const int at =
      NativeAdd(std::make_unique<TItemRec>(TItemRec{full, ShownTextFor(full), {}, object, 0}), -1);
  SignalIndexChange();
  return at;
}

void TKXListBox::Insert(int index, const std::string& full, uintptr_t object) {
  if (index < 0 || index > native_.Count())
    throw base::EListError(base::Format("List index out of bounds (%d)", index));
  bool grewWaterline = false;
  if (longList_) {
    if (!inDataRequest_) {
      index = std::min(index, waterline_);
      grewWaterline = true;
    } else if (index <= currentTop_) {
      ++currentTop_;
      ++topShift_;
    }
  }
  const int at = NativeAdd(
      std::make_unique<TItemRec>(TItemRec{full, ShownTextFor(full), {}, object, 0}), index);
  if (at >= 0 && grewWaterline) ++waterline_;
  SignalIndexChange();
}

void TKXListBox::Delete(int index) {
  TItemRec* rec = RecordAt(index);
  if (rec == nullptr) throw base::EListError(base::Format("List index out of bounds (%d)", index));
  CheckSync(index, *rec);
  if (longList_) {
    if (!inDataRequest_) {
      if (index < waterline_) --waterline_;
    } else if (index < currentTop_) {
      --currentTop_;
      --topShift_;
    }
  }
  Release(index);
  native_.DeleteString(index);
  SignalIndexChange();
}

void TKXListBox::Clear() {
  for (int i = 0; i < native_.Count(); ++i) native_.SetItemData(i, 0);
  records_.clear();
  waterline_ = 0;
  native_.ResetContent();
  focusIndex_ = -1;
  SignalIndexChange();
}

std::string TKXListBox::Strings(int index) const {
  const TItemRec* rec = RecordAt(index);
  if (rec == nullptr) throw base::EListError(base::Format("List index out of bounds (%d)", index));
  CheckSync(index, *rec);
  return rec->FullText;
}

uintptr_t TKXListBox::Objects(int index) const {
  const TItemRec* rec = RecordAt(index);
  return rec == nullptr ? 0 : rec->UserObject;
}

void TKXListBox::SetObjects(int index, uintptr_t object) {
  TItemRec* rec = RecordAt(index);
  if (rec == nullptr) throw base::EListError(base::Format("List index out of bounds (%d)", index));
  rec->UserObject = object;
  // The tip of this very item shows its text anew.
  if (tipItem_ == index)
    native_.ShowItemTip(index, (index - TopIndex()) * native_.ItemHeight(), false);
}

void TKXListBox::SetItemValues(int index, TItemValue value) {
  TItemRec* rec = RecordAt(index);
  if (rec == nullptr) throw base::EListError("List Index Out of Bounds");
  rec->ItemValue = std::move(value);
}

TItemValue TKXListBox::ItemValues(int index) const {
  const TItemRec* rec = RecordAt(index);
  if (rec == nullptr) throw base::EListError("List Index Out of Bounds");
  return rec->ItemValue;
}

void TKXListBox::FreeAllRecords() {
  if (recordsFreed_) return;
  recordsFreed_ = true;
  for (int i = 0; i < native_.Count(); ++i) native_.SetItemData(i, 0);
  records_.clear();
}

// --- layout ----------------------------------------------------------------------------------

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

// --- selection and focus ---------------------------------------------------------------------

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
  focusIndex_ = target;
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

// --- check boxes -----------------------------------------------------------------------------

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

// --- synonyms --------------------------------------------------------------------------------

void TKXListBox::SetHideSynonyms(bool value) {
  if (value == hideSynonyms_) return;
  if (value) {
    if (!longList_) throw base::Exception("Hide Synonyms only allowed on Long Lists");
    if (synonymChars_.empty()) synonymChars_ = "<>";
    style_ = TListBoxStyle::lbOwnerDrawVariable;
    hideSynonyms_ = true;
    Remeasure();
  } else {
    SetStyle(TListBoxStyle::lbStandard);
  }
}

void TKXListBox::SetSynonymChars(const std::string& chars) {
  synonymChars_ = chars;
  if (chars.empty()) {
    SetHideSynonyms(false);
  } else if (hideSynonyms_) {
    SetHideSynonyms(false);
    SetHideSynonyms(true);
  }
}

bool TKXListBox::IsSynonym(const std::string& text) const {
  if (!hideSynonyms_ || synonymChars_.empty()) return false;
  bool result = true;
  for (char c : synonymChars_)
    if (text.find(c) == std::string::npos) result = false;
  if (OnSynonymCheck) OnSynonymCheck(text, result);
  return result;
}

int TKXListBox::MeasureItem(const std::string& shown) const {
  if (hideSynonyms_ && IsSynonym(shown)) return 0;
  return native_.ItemHeight();
}

// --- mouse and tips --------------------------------------------------------------------------

int TKXListBox::ItemAreaWidth() const {
  return native_.ClientWidth() - (longList_ ? scrollBarWidth_ : 0);
}

void TKXListBox::MouseDown(int x, int y) {
  native_.HideItemTip();
  if (!checkBoxes_) return;
  if (x < 0 || x > native_.ClientWidth() || y < 0 || y > native_.ClientHeight()) return;
  const int index = IndexAtY(y);
  if (index >= 0 && (CheckEntireLine || x < kCheckBoxColumn)) ToggleCheck(index);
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
  if (checkBoxes_ && y >= height && y < height + kPanelButtonHeight && x >= 0 &&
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

// --- long mode -------------------------------------------------------------------------------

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
