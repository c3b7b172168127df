#pragma once
// A combo box's screen for tests: an edit that behaves as the platform's does (typing replaces
// the selection, a text change raises the change notice) and a record of the panel.

#include <algorithm>
#include <string>

#include "listctrls/ComboBox.h"

namespace listctrls::fake {

class FakeComboView : public ComboView {
 public:
  std::string EditText() const override { return text; }
  void SetEditText(const std::string& value) override {
    const bool changed = value != text;
    text = value;
    anchor = caret = static_cast<int>(text.size());
    if (changed && combo != nullptr) combo->EditChanged();
  }
  int SelStart() const override { return std::min(anchor, caret); }
  int SelEnd() const override { return std::max(anchor, caret); }
  void SetSelection(int a, int c) override {
    int n = static_cast<int>(text.size());
    if (selectionLimit >= 0) n = std::min(n, selectionLimit);
    anchor = std::clamp(a, 0, n);
    caret = std::clamp(c, 0, n);
  }
  void PostSelectAll() override { selectAllPosted = true; }
  void FocusEdit() override { editFocused = true; }
  void PassKeyToParent(int key, bool down) override { passed.push_back(down ? key : -key); }
  void ShowDropPanel(int list, int panel, bool capture) override {
    panelShown = true;
    listHeight = list;
    panelHeight = panel;
    captured = capture;
  }
  void HideDropPanel() override {
    panelShown = false;
    captured = false;
  }
  void PressPanelButton(bool ok) override { pressed = ok ? 1 : 2; }
  void SetCheckBoxMode(bool on) override { checkBoxMode = on; }

  std::string SelectedText() const {
    const int a = std::min(anchor, caret), b = std::max(anchor, caret);
    return text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
  }

  static int KeyOf(char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
  // The user typing one character into the edit, with the key's down and up around it.
  void Type(char c, int key = 0) {
    combo->EditKeyDown(key != 0 ? key : KeyOf(c));
    Character(c);
  }
  // The character reaching the edit: it replaces the selection and raises the change notice.
  void Character(char c) {
    if (!combo->EditKeyPress(c)) return;
    const int a = std::min(anchor, caret), b = std::max(anchor, caret);
    text = text.substr(0, static_cast<size_t>(a)) + c + text.substr(static_cast<size_t>(b));
    anchor = caret = a + 1;
    combo->EditChanged();
  }
  void Release(int key) { combo->EditKeyUp(key); }
  void TypeAndRelease(char c) {
    Type(c);
    Release(KeyOf(c));
  }
  // Backspace: the combo box sees the key first, then the edit deletes as usual.
  void Backspace() {
    combo->EditKeyDown(8);
    const int a = std::min(anchor, caret), b = std::max(anchor, caret);
    if (a != b) {
      text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
      anchor = caret = a;
    } else if (a > 0) {
      text.erase(static_cast<size_t>(a - 1), 1);
      anchor = caret = a - 1;
    }
    combo->EditChanged();
    combo->EditKeyUp(8);
  }

  TKXComboBox* combo = nullptr;
  std::string text;
  int anchor = 0, caret = 0;
  // From 0 up, selections clamp there, as they do in an edit that holds only that many
  // characters when the selection reaches it.
  int selectionLimit = -1;
  bool selectAllPosted = false, editFocused = false;
  bool panelShown = false, captured = false, checkBoxMode = false;
  int listHeight = 0, panelHeight = 0, pressed = 0;
  std::vector<int> passed;
};

}  // namespace listctrls::fake
