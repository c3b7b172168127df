// The division window: one division picked from a sorted list.

#include "broker/win32/SignOnForms.h"

#include "broker/SignOnKeys.h"
#include "broker/win32/FormPlacement.h"
#include "ui/Controls.h"
#include "ui/TextControls.h"

namespace broker::win32 {
namespace {

bool IsCommand(WPARAM wParam, int id, WORD code = BN_CLICKED) {
  return LOWORD(wParam) == id && HIWORD(wParam) == code;
}

}  // namespace

TfrmSelDiv::TfrmSelDiv() {
  ui::Window::Params p = Centred("TfrmSelDiv", kDivisionCaption, 310, 250, false);
  p.parent = GetActiveWindow();
  if (!Create(p)) return;
  const HWND self = Handle();
  ui::CreateLabel(self, platform::TextOf(kDivisionControls, "lblDivision"), 8, 8, 290, 16);
  list_ =
      ui::CreateControl("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT,
                        8, 28, 190, 180, self, kDivisionListId, WS_EX_CLIENTEDGE);
  default_.Set(ui::CreateButton(self, "&OK", IDOK, 208, 28, 85, 25, true));
  ui::CreateButton(self, "&Cancel", IDCANCEL, 208, 60, 85, 25);
  ui::CreateButton(self, platform::TextOf(kDivisionControls, "btnHelp"), kHelpId, 208, 92, 85, 25);
  focus_.SetInitial(list_);
  design_.Capture(self);
  StartLayout();
}

void TfrmSelDiv::SetItems(const std::vector<std::string>& items) {
  ui::SetListItems(list_, items);
}

int TfrmSelDiv::SelectedIndex() const {
  return ui::SelectedListItem(list_);
}

void TfrmSelDiv::Run(TDivisionWindow& window) {
  logic_ = &window;
  ShowModal();
  logic_ = nullptr;
}

void TfrmSelDiv::Close() {
  SetModalResult(ui::mrOk);
}

LRESULT TfrmSelDiv::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (default_.HandleMessage(message, result)) return result;
  if (focus_.HandleMessage(Handle(), message, wParam)) return 0;
  if (message == WM_COMMAND && logic_ != nullptr) {
    if (LOWORD(wParam) == IDOK || IsCommand(wParam, kDivisionListId, LBN_DBLCLK)) {
      logic_->OkClick();
      return 0;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      logic_->CancelClick();
      return 0;
    }
    if (LOWORD(wParam) == kHelpId) {
      logic_->HelpClick();
      return 0;
    }
  }
  if (message == WM_CLOSE && logic_ != nullptr) {
    logic_->CancelClick();
    return 0;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace broker::win32
