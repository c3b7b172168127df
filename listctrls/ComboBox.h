#pragma once
// The combo box: an edit over a piece-aware list, with incremental search by prefix,
// completion in the edit, a pause timer for long lists, a drop-down panel and a check-box
// mode. The window side implements ComboView; the pause timer comes from the timer port.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "listctrls/ListBox.h"
#include "platform/Timer.h"

namespace listctrls {

enum class TKXComboStyle { kxcsDropDown, kxcsSimple };

inline constexpr uint32_t kPauseMilliseconds = 500;
inline constexpr int PauseTimerId = 5800;

// What the combo box reads and writes on screen.
class ComboView {
 public:
  virtual ~ComboView() = default;
  // The edit. Setting the text raises the edit's change notice (EditChanged) as the platform's
  // edit does. A selection runs from anchor to caret; SelStart is the smaller end.
  virtual std::string EditText() const = 0;
  virtual void SetEditText(const std::string& text) = 0;
  virtual int SelStart() const = 0;
  virtual int SelEnd() const = 0;  // the larger end
  virtual void SetSelection(int anchor, int caret) = 0;
  virtual void PostSelectAll() = 0;
  virtual void FocusEdit() = 0;
  // Tab, Return and Escape go on to the form (its default and cancel buttons).
  virtual void PassKeyToParent(int key, bool down) = 0;
  // The drop panel: shown below the edit, listHeight for the list and panelHeight in all.
  virtual void ShowDropPanel(int listHeight, int panelHeight, bool captureMouse) = 0;
  virtual void HideDropPanel() = 0;
  virtual void PressPanelButton(bool ok) = 0;
  virtual void SetCheckBoxMode(bool on) = 0;
};

struct ComboLayout {
  int height = 0;                   // of the combo box
  int editHeight = 0;               // H: the edit host's height
  int listTop = 0, listHeight = 0;  // simple style
  int buttonLeft = 0, buttonWidth = 13, buttonHeight = 0;
  int editRectRight = 0, editRectBottom = 0;
};

class TKXComboBox : public ListHost {
 public:
  // The list is the combo box's own list box model; it must outlive the combo box.
  TKXComboBox(TKXListBox& list, ComboView& view, platform::TimerFactory& timers);
  ~TKXComboBox() override;

  TKXListBox& List() { return list_; }
  const TKXListBox& List() const { return list_; }

  TKXComboStyle Style() const { return style_; }
  void SetStyle(TKXComboStyle style);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int rows) {
    if (rows > 0) dropDownCount_ = rows;
  }
  bool ListItemsOnly() const { return listItemsOnly_; }
  void SetListItemsOnly(bool value);
  bool CheckBoxes() const { return checkBoxes_; }
  void SetCheckBoxes(bool value);
  bool LongList() const { return list_.LongList(); }
  void SetLongList(bool value) { list_.SetLongList(value); }
  void SetOnCheckedText(std::function<void(int numChecked, std::string& text)> handler);
  bool AutoSelect = true;

  int ItemIndex() const { return list_.ItemIndex(); }
  void SetItemIndex(int index);
  int SelectEntry(int64_t entry);
  int64_t EntryNumberAt(int index) const { return list_.EntryNumberAt(index); }
  void StartLongList(const std::string& text) { list_.StartLongList(text); }
  // After the owner filled the list: the long list's fixed items and the tab stops.
  void Loaded() { list_.Loaded(); }
  void SupplyPage(const std::vector<std::string>& lines) { list_.SupplyPage(lines); }
  bool DropDownOpen() const { return dropDownOpen_; }
  void SetDropDownOpen(bool open);
  std::string EditTextFor(int index) const;
  std::string Text() const { return view_.EditText(); }
  void SetText(const std::string& text) { view_.SetEditText(text); }

  // The drop button: press toggles the panel; release lets the list capture the mouse.
  void DropButtonDown();
  void DropButtonUp();
  bool DropButtonIsDown() const { return dropButtonDown_; }

  // From the edit.
  void EditChanged();
  void EditKeyDown(int key);
  // A key pressed with Alt held: Alt+Down and Alt+Up open and close the panel, as F4 does.
  void EditAltKeyDown(int key);
  bool EditKeyPress(char c);  // false when the character is swallowed
  void EditKeyUp(int key);
  void PauseTick();
  void MatchTypedText();
  void Enter();
  // The edit lost the focus, to whatever window: a control of the same form, a message box
  // or another program.
  void FocusLost();
  // The focus moved on to another control of the same form.
  void Exit();
  void FinishChecking(bool ok, bool close);
  ComboLayout ArrangeParts(int width, int height, int fontTextHeight);

  // ListHost
  bool DroppedDown() const override { return dropDownOpen_; }
  void ListItemClicked() override { ListClick(); }
  void CloseDropDown() override { SetDropDownOpen(false); }
  void RefreshCheckedText() override;
  void PanelButtonPressed(bool ok) override { FinishChecking(ok, false); }

  void ListClick();
  void ListCheckClicked();
  bool PauseTimerRunning() const { return timer_->Enabled(); }
  const std::string& LastInput() const { return lastInput_; }
  const std::string& LastSearched() const { return lastSearched_; }
  const std::string& SavedChecks() const { return savedChecks_; }

  std::function<void()> OnChange, OnClick, OnDblClick, OnDropDown, OnDropDownClose, OnKeyPause,
      OnMouseClick, OnExit, OnEnter;
  std::function<void(int key)> OnKeyDown, OnKeyUp;
  std::function<void(char c)> OnKeyPress;
  std::function<void(TKXComboBox& sender, const std::string& startFrom, int direction,
                     int insertAt)>
      OnNeedData;

 private:
  void ArmPauseTimer();
  void StopPauseTimer() { timer_->SetEnabled(false); }
  void ShowFromSelf(const std::string& text);
  // Shows a completion with the part after the first typedLength characters selected, then
  // reads the edit back. An edit that does not hold it so gets `before` again, with the caret
  // at `caret`, and the next pause searches anew; false then.
  bool WriteCompletion(const std::string& shown, int typedLength, const std::string& before,
                       int caret);

  TKXListBox& list_;
  ComboView& view_;
  std::unique_ptr<platform::Timer> timer_;
  std::function<void(int, std::string&)> onCheckedText_;
  TKXComboStyle style_ = TKXComboStyle::kxcsSimple;
  int dropDownCount_ = 8;
  bool listItemsOnly_ = false;
  bool checkBoxes_ = false;
  bool dropDownOpen_ = false;
  bool fromSelf_ = false;
  bool dropButtonDown_ = false;
  // The keys pressed in the edit and not yet released. Keys overlap when typed fast, and a
  // release can arrive late: the pause starts only once every key is up, so a completion never
  // lands while a key is held (its repeat would type over the completed part).
  std::vector<int> keysDown_;
  // A character handed to the edit whose change has not come yet. Under load its key's release
  // can come first; the change is still a keystroke's, not a paste, and waits for the pause.
  bool charInFlight_ = false;
  // Counts the keys pressed, so that a search can tell whether the user typed on while it
  // looked for the completion (a data request may take a while).
  unsigned keyPresses_ = 0;
  // The key count at the last completion the edit did not hold: one more pause is armed for
  // it, not one after every refusal of an edit that keeps refusing.
  unsigned refusedAtPresses_ = ~0u;
  bool changePending_ = false;
  std::string lastInput_;
  std::string lastSearched_;
  std::string savedChecks_;
};

}  // namespace listctrls
