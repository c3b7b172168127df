// The list box's items: a record for each, owned here, beside the native item that shows it.

#include "listctrls/ListBox.h"

#include "base/Exception.h"
#include "base/Strings.h"

namespace listctrls {
namespace {

const char* const kSyncError = "Error in Listbox data synchronization";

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

}  // namespace listctrls
