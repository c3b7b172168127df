#pragma once
// The piece-aware list box: the item records behind the native control, shown texts by
// pieces, tab stops, check boxes, synonyms, its own keyboard focus item, selection by entry
// number, incremental search and the long-list paging. Knows nothing of the window system: it
// talks to the native control through the NativeList port.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "listctrls/NativeList.h"

namespace listctrls {

using TItemValue = std::variant<std::monostate, int64_t, double, std::string>;

struct TItemRec {
  std::string FullText;
  std::string ShownText;
  TItemValue ItemValue;
  uintptr_t UserObject = 0;
  uint8_t CheckState = 0;  // 0 unchecked, 1 checked, 2 grayed
};

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// Scroll codes of the own scroll bar.
enum class TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

inline constexpr int NeedBackward = -1;
inline constexpr int NeedAtPosition = 0;
inline constexpr int NeedForward = 1;
inline constexpr int FocusFirst = INT_MIN;
inline constexpr int FocusLast = INT_MAX;
inline constexpr int kLongListHoldLimit = 1000;
inline constexpr int kCheckBoxColumn = 15;  // pixels the check box takes at the item's left
inline constexpr int kPanelButtonHeight = 21;

// What a hosted list asks of the combo box around it.
class ListHost {
 public:
  virtual ~ListHost() = default;
  virtual bool DroppedDown() const = 0;
  virtual void ListItemClicked() = 0;
  virtual void CloseDropDown() = 0;
  virtual void RefreshCheckedText() = 0;
  virtual void PanelButtonPressed(bool ok) = 0;
};

// What the window side must do after a press on a hosted list.
enum class THostedPress { None, ToScrollBar, ToNativeScrollBar };

class TKXListBox {
 public:
  explicit TKXListBox(NativeList& native);
  virtual ~TKXListBox();
  TKXListBox(const TKXListBox&) = delete;
  TKXListBox& operator=(const TKXListBox&) = delete;

  // --- items: the full strings and user values, as other code sees them ---
  int Count() const { return native_.Count(); }
  int Add(const std::string& full, uintptr_t object = 0);
  void Insert(int index, const std::string& full, uintptr_t object = 0);
  void Delete(int index);
  void Clear();
  // Full text of item i; raises "List index out of bounds (%d)" outside the items and
  // "Error in Listbox data synchronization" when the native text disagrees with the record.
  std::string Strings(int index) const;
  uintptr_t Objects(int index) const;  // 0 when there is no record
  void SetObjects(int index, uintptr_t object);
  void SetItemValues(int index, TItemValue value);
  TItemValue ItemValues(int index) const;
  void FreeAllRecords();

  // --- layout properties ---
  std::string Pieces() const;
  void SetPieces(const std::string& list);
  char Delimiter() const { return delimiter_; }
  void SetDelimiter(char delimiter);
  std::string TabPositions() const;
  void SetTabPositions(const std::string& list);
  bool TabPosInPixels() const { return tabPosInPixels_; }
  void SetTabPosInPixels(bool value);
  const std::vector<int>& PixelTabs() const { return pixelTabs_; }
  bool HasCharacterTabs() const { return !charTabs_.empty(); }
  void ApplyTabStops();
  void RebuildItems();
  void FontChanged();  // tab stops and page step follow the new font
  void Resized();      // the page step follows the new height

  std::string ShownTextFor(const std::string& full) const;
  std::string ShownTextAt(int index) const;
  int64_t EntryNumberAt(int index) const;
  int SelectEntry(int64_t entry);

  // --- selection and focus ---
  int ItemIndex() const { return native_.CurSel(); }
  void SetItemIndex(int index);
  int TopIndex() const { return native_.TopIndex(); }
  void SetTopIndex(int index) { native_.SetTopIndex(index); }
  int FocusIndex() const { return focusIndex_; }
  void SetFocusIndex(int index) { focusIndex_ = index; }
  void HideTip() { native_.HideItemTip(); }
  int PageStep() const { return pageStep_; }
  int ItemHeight() const { return native_.ItemHeight(); }
  int Scaled(int designPixels) const { return native_.Scaled(designPixels); }
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  void MoveFocus(int target);
  void KeyDown(int key);
  void KeyPress(char c);
  void Click();
  virtual void SignalIndexChange();
  int SelectPrefix(const std::string& text);
  int IndexAtY(int y) const;

  // --- check boxes ---
  bool CheckBoxes() const { return checkBoxes_; }
  void SetCheckBoxes(bool value);
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle style);
  void ToggleCheck(int index);
  bool IsChecked(int index) const { return CheckMarks(index) == 1; }
  int CheckMarks(int index) const;
  void SetCheckMarks(int index, int state);
  std::string CheckMarkDigits() const;
  void SetCheckMarkDigits(const std::string& digits);

  // --- synonyms ---
  bool HideSynonyms() const { return hideSynonyms_; }
  void SetHideSynonyms(bool value);
  const std::string& SynonymChars() const { return synonymChars_; }
  void SetSynonymChars(const std::string& chars);
  bool IsSynonym(const std::string& text) const;
  int MeasureItem(const std::string& shown) const;

  // --- mouse and tips (client coordinates) ---
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void HintShown(int x, int y);
  void Exit();
  void RightButtonUp(int x, int y);
  void ShowItemTipMessage(int postedIndex);
  int ItemAreaWidth() const;  // the client width less the own scroll bar in long mode
  void SetScrollBarWidth(int width) { scrollBarWidth_ = width; }
  // Presses on a list hosted in a combo box whose panel holds the mouse capture.
  THostedPress HostedLeftButtonDown(int x, int y);
  void HostedLeftButtonUp();
  THostedPress HostedDoubleClick(int x, int y);
  void CancelMode();
  void SetHost(ListHost* host) { host_ = host; }
  ListHost* Host() const { return host_; }
  bool clickedInList = false;

  // --- long mode ---
  bool LongList() const { return longList_; }
  void SetLongList(bool value);
  void Loaded();  // the form finished loading: fixes the waterline, applies tab stops
  int Waterline() const { return waterline_; }
  int CurrentTop() const { return currentTop_; }
  bool InDataRequest() const { return inDataRequest_; }
  int PendingDirection() const { return pendingDirection_; }
  void StartLongList(const std::string& text);
  void RequestData(int direction, std::string start);
  void DropLongItems();
  void SupplyPage(const std::vector<std::string>& lines);
  void LongScroll(TScrollCode code, int& position);
  int ScrollPositionOfTop() const;

  // --- properties without behaviour ---
  bool AllowGrayed = false;
  bool ItemTipEnable = true;
  bool ShowHint = true;
  bool RightClickSelect = false;
  bool FlatCheckBoxes = true;
  bool CheckEntireLine = false;

  // --- events ---
  std::function<void()> OnChange;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void(int index)> OnClickCheck;
  std::function<void(const std::string& startFrom, int direction, int insertAt)> OnNeedData;
  std::function<void(const std::string& text, bool& isSynonym)> OnSynonymCheck;

 private:
  TItemRec* RecordAt(int index) const;
  // Drops the record of the item at index; the item itself stays.
  void Release(int index);
  int NativeAdd(std::unique_ptr<TItemRec> rec, int index);  // index -1 appends
  void CheckSync(int index, const TItemRec& rec) const;
  int LongMoveFocus(int target);
  int KeyFrom(const std::string& text, std::string& key) const;
  void ChangeStyle(TListBoxStyle style);
  void Remeasure();

  NativeList& native_;
  // The records of the items, owned here; each native item's data is its record's key.
  std::unordered_map<uintptr_t, std::unique_ptr<TItemRec>> records_;
  uintptr_t lastKey_ = 0;
  std::vector<int> pieces_;
  std::vector<int> charTabs_;
  std::vector<int> pixelTabs_;
  char delimiter_ = '^';
  char separator_ = ' ';
  bool tabPosInPixels_ = false;
  bool multiSelect_ = false;
  bool checkBoxes_ = false;
  TListBoxStyle style_ = TListBoxStyle::lbStandard;
  bool hideSynonyms_ = false;
  std::string synonymChars_ = "<>";
  int focusIndex_ = -1;
  int pageStep_ = 0;
  int tipItem_ = -1;
  bool tipFromHint_ = false;
  int lastX_ = INT_MIN, lastY_ = INT_MIN;
  int lastReportedIndex_ = -1;
  ListHost* host_ = nullptr;
  bool recordsFreed_ = false;
  int scrollBarWidth_ = 0;
  // long mode
  bool longList_ = false;
  int waterline_ = 0;
  int currentTop_ = -1;
  bool inDataRequest_ = false;
  int pendingDirection_ = NeedForward;
  int pendingInsertAt_ = 0;
  int topShift_ = 0;  // items inserted (+) or removed (-) above currentTop during requests
};

}  // namespace listctrls
