#pragma once
// TKXComboBox on screen: a container window with an edit, a drop button inside the edit, a
// top-most drop panel that hosts the list (and OK and Cancel in check-box mode), and in
// check-box mode a raised frame around the edit. The behaviour is the portable model's; this
// is its view.

#include <windows.h>

#include <memory>
#include <string>

#include "listctrls/ComboBox.h"
#include "listctrls/win32/ComboBoxAccessible.h"
#include "listctrls/win32/ListBoxWin32.h"
#include "platform/win32/Win32Timer.h"
#include "ui/Subclass.h"
#include "ui/Window.h"

namespace listctrls::win32 {

struct ComboOptions {
  TKXComboStyle style = TKXComboStyle::kxcsDropDown;
  bool longList = false;
  bool checkBoxes = false;
  int dropDownCount = 8;
  std::string pieces;
};

class TKXComboBoxWnd : public ui::Window, public ComboView {
 public:
  TKXComboBoxWnd(HWND parent, int id, RECT bounds, const ComboOptions& options);
  ~TKXComboBoxWnd() override;

  TKXComboBox& Model() { return *model_; }
  TKXListBoxWnd& ListWnd() { return *list_; }
  HWND Edit() const { return edit_; }
  HWND DropPanel() const;
  HWND DropButton() const;
  HWND OkButton() const { return ok_; }
  HWND CancelButton() const { return cancel_; }
  void SetEnabled(bool enabled);
  // Lays the combo box out for a DPI at these bounds in its parent (already at that DPI).
  void SetDpi(const ui::Dpi& dpi, RECT bounds);

  // ComboView
  std::string EditText() const override;
  void SetEditText(const std::string& text) override;
  int SelStart() const override;
  int SelEnd() const override;
  void SetSelection(int anchor, int caret) override;
  void PostSelectAll() override;
  void FocusEdit() override;
  void PassKeyToParent(int key, bool down) override;
  void ShowDropPanel(int listHeight, int panelHeight, bool captureMouse) override;
  void HideDropPanel() override;
  void PressPanelButton(bool ok) override;
  void SetCheckBoxMode(bool on) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class Panel;
  class PanelEdit;
  class Button;
  LRESULT EditMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Arrange();
  HWND EditHost() const;
  ComboParts Parts() const;
  bool OwnsWindow(HWND window) const;

  HFONT font_ = nullptr;
  ui::Dpi dpi_;
  HWND edit_ = nullptr;
  ui::Subclass editHook_;  // the edit's messages come to EditMessage first
  HWND ok_ = nullptr, cancel_ = nullptr;
  std::unique_ptr<Panel> panel_;
  std::unique_ptr<PanelEdit> panelEdit_;
  std::unique_ptr<Button> button_;
  std::unique_ptr<TKXListBoxWnd> list_;
  platform::win32::Win32TimerFactory timers_;
  std::unique_ptr<TKXComboBox> model_;
  bool enabled_ = true;
};

}  // namespace listctrls::win32
