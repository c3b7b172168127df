// The dialog that changes the verify code.

#include "broker/win32/SignOnForms.h"

#include "broker/SignOnKeys.h"
#include "broker/win32/FormPlacement.h"
#include "ui/TextControls.h"

namespace broker::win32 {

TfrmVCEdit::TfrmVCEdit() {
  ui::Window::Params p = Centred("TfrmVCEdit", kVCEditCaption, 340, 180, false);
  if (!Create(p)) return;
  const HWND self = Handle();
  ui::CreateLabel(self, "&Old verify code:", 8, 14, 150, 16);
  old_ = ui::CreateEdit(self, kOldCodeId, 170, 10, 150, 22, {.password = true});
  ui::CreateLabel(self, "&New verify code:", 8, 46, 150, 16);
  new_ = ui::CreateEdit(self, kNewCodeId, 170, 42, 150, 22, {.password = true});
  ui::CreateLabel(self, "Con&firm new verify code:", 8, 78, 150, 16);
  confirm_ = ui::CreateEdit(self, kConfirmCodeId, 170, 74, 150, 22, {.password = true});
  ok_ = ui::CreateButton(self, "OK", IDOK, 50, 112, 80, 25);
  ui::CreateButton(self, "Cancel", IDCANCEL, 138, 112, 80, 25);
  ui::CreateButton(self, platform::TextOf(kVerifyChangeControls, "btnHelp"), kHelpId, 226, 112, 80,
                   25);
  focus_.SetInitial(old_);
  design_.Capture(self);
  StartLayout();
}

void TfrmVCEdit::SetFixedOldCode(std::string_view code) {
  const base::SecretText text(code);  // the field needs it ended by a zero
  SetWindowTextA(old_, text.Text().c_str());
  EnableWindow(old_, FALSE);
  focus_.SetInitial(new_);
}

base::SecretText TfrmVCEdit::OldCode() const {
  return ui::ControlSecret(old_);
}
base::SecretText TfrmVCEdit::NewCode() const {
  return ui::ControlSecret(new_);
}
base::SecretText TfrmVCEdit::ConfirmCode() const {
  return ui::ControlSecret(confirm_);
}
void TfrmVCEdit::ClearNewCode() {
  ui::WipeControlText(new_);
}
void TfrmVCEdit::ClearConfirmCode() {
  ui::WipeControlText(confirm_);
}
void TfrmVCEdit::FocusNewCode() {
  SetFocus(new_);
}
void TfrmVCEdit::FocusConfirmCode() {
  SetFocus(confirm_);
}

bool TfrmVCEdit::Run(TVCEdit& edit) {
  logic_ = &edit;
  UpdateDefault();
  const bool ok = ShowModal() == ui::mrOk;
  logic_ = nullptr;
  return ok;
}

void TfrmVCEdit::CloseOk() {
  SetModalResult(ui::mrOk);
}

void TfrmVCEdit::UpdateDefault() {
  const bool filled = GetWindowTextLengthA(old_) > 0 && GetWindowTextLengthA(new_) > 0 &&
                      GetWindowTextLengthA(confirm_) > 0;
  default_.Set(filled ? ok_ : nullptr);
}

LRESULT TfrmVCEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (default_.HandleMessage(message, result)) return result;
  if (focus_.HandleMessage(Handle(), message, wParam)) return 0;
  if (message == WM_DESTROY) {
    // The code fields still exist here, and the codes leave nothing behind in their memory.
    ui::WipeControlText(old_);
    ui::WipeControlText(new_);
    ui::WipeControlText(confirm_);
  }
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if ((id == kOldCodeId || id == kNewCodeId || id == kConfirmCodeId) && code == EN_CHANGE) {
      if (id == kNewCodeId) newChanged_ = true;
      UpdateDefault();
      return 0;
    }
    if (id == kNewCodeId && code == EN_KILLFOCUS) {
      // Only a move to another field of this dialog counts as leaving it, not a message box.
      const HWND to = GetFocus();
      if (newChanged_ && to != nullptr && IsChild(Handle(), to) && logic_ != nullptr) {
        newChanged_ = false;
        logic_->NewCodeExit();
      }
      return 0;
    }
    if (logic_ != nullptr && id == IDOK && code == BN_CLICKED) {
      logic_->OkClick();
      return 0;
    }
    if (id == IDCANCEL) {
      SetModalResult(ui::mrCancel);
      return 0;
    }
    if (logic_ != nullptr && id == kHelpId) {
      logic_->HelpClick();
      return 0;
    }
  }
  return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace broker::win32
