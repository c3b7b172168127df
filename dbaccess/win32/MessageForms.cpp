#include "dbaccess/win32/MessageForms.h"

#include "ui/Controls.h"
#include "ui/WindowDpi.h"

namespace dbaccess::win32 {
namespace {

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr int kHelpButton = 101;
constexpr int kPrintButton = 102;
constexpr int kProblemList = 103;

// Dialog-like top-level window of the given outer size of the design, centred on the screen, at
// the system's DPI.
ui::Window::Params DialogParams(const char* className, const std::string& title, int designWidth,
                                int designHeight) {
  const ui::Dpi dpi = ui::SystemDpi();
  const int width = dpi(designWidth), height = dpi(designHeight);
  ui::Window::Params p{className, title};
  p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  p.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  p.width = width;
  p.height = height;
  p.x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  p.y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  p.parent = GetActiveWindow();
  return p;
}

std::vector<std::string> Lines(const base::TStringList& list) {
  return list.ToVector();
}

// Navy text on the button face for the static and read-only controls.
bool PaintNavy(UINT message, WPARAM wParam, LRESULT& result) {
  if (message != WM_CTLCOLORSTATIC && message != WM_CTLCOLOREDIT) return false;
  const HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, kNavy);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  return true;
}

HWND ReadOnlyMemo(const std::string& text, int x, int y, int w, int h, HWND parent, bool bold) {
  const HWND memo = ui::CreateControl(
      "EDIT", text,
      WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_TABSTOP, x, y, w, h,
      parent, 100);
  if (bold) ui::SetControlFont(memo, ui::DialogFont(true));
  return memo;
}

}  // namespace

TFrmDisplayError::TFrmDisplayError(const TQDErrorObj& error, bool helpVisible,
                                   const HelpObjects& help)
    : help_(help) {
  if (!Create(
          DialogParams("TFrmDisplayError", "Error # " + error.ErrorNumber + " Report", 281, 169)))
    return;
  const HWND self = Handle();
  const HFONT bold = ui::DialogFont(true);
  ReadOnlyMemo(ui::JoinLines(Lines(error.Text)), 8, 6, 257, 65, self, true);
  const struct {
    const char* caption;
    const std::string& value;
    int x;
  } boxes[] = {
      {"File", error.FileNumber, 8}, {"Field", error.FieldNumber, 96}, {"IENS", error.IENS, 184}};
  for (const auto& box : boxes) {
    ui::SetControlFont(
        ui::CreateControl("BUTTON", box.caption, BS_GROUPBOX, box.x, 74, 81, 36, self, -1), bold);
    ui::SetControlFont(ui::CreateControl("STATIC", box.value, SS_LEFT | SS_NOPREFIX, box.x + 8, 90,
                                         66, 16, self, -1),
                       bold);
  }
  ui::SetControlFont(ui::CreateControl("BUTTON", "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 56, 114, 75,
                                       23, self, IDOK),
                     bold);
  const HWND helpButton = ui::CreateControl("BUTTON", "&Help", BS_PUSHBUTTON | WS_TABSTOP, 144, 114,
                                            75, 23, self, kHelpButton);
  ui::SetControlFont(helpButton, bold);
  ShowWindow(helpButton, helpVisible ? SW_SHOW : SW_HIDE);
  design_.Capture(self);
  StartLayout();
}

LRESULT TFrmDisplayError::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT painted = 0;
  if (PaintNavy(message, wParam, painted)) return painted;
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case IDOK:
      case IDCANCEL:
        SetModalResult(LOWORD(wParam) == IDOK ? ui::mrOk : ui::mrCancel);
        return 0;
      case kHelpButton:
        for (const auto& item : help_) {
          ui::Made<TFrmDisplayHelp> window(*item);
          window.Run();
        }
        return 0;
      default:
        break;
    }
  }
  return Form::HandleMessage(message, wParam, lParam);
}

TFrmDisplayHelp::TFrmDisplayHelp(const TQDHelpObj& help) {
  if (!Create(DialogParams("TFrmDisplayHelp", "Help Display", 320, 148))) return;
  const HWND self = Handle();
  ReadOnlyMemo(ui::JoinLines(Lines(help.Text)), 8, 6, 296, 74, self, false);
  ui::CreateControl("BUTTON", "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 122, 88, 75, 23, self, IDOK);
  const HWND print = ui::CreateControl("BUTTON", "&Print", BS_PUSHBUTTON | WS_TABSTOP, 210, 88, 75,
                                       23, self, kPrintButton);
  ShowWindow(print, SW_HIDE);
  design_.Capture(self);
  StartLayout();
}

LRESULT TFrmDisplayHelp::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT painted = 0;
  if (PaintNavy(message, wParam, painted)) return painted;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    SetModalResult(ui::mrOk);
    return 0;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

TfrmDataProblemList::TfrmDataProblemList() {
  ui::Window::Params p = DialogParams("TfrmDataProblemList", "Data Problem List", 293, 166);
  p.parent = nullptr;
  if (!Create(p)) return;
  const HWND self = Handle();
  list_ = ui::CreateControl("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP, 8, 6,
                            269, 96, self, kProblemList);
  ui::CreateControl("BUTTON", "&Help", BS_PUSHBUTTON | WS_TABSTOP, 102, 106, 75, 23, self,
                    kHelpButton);
  design_.Capture(self);
  StartLayout();
}

void TfrmDataProblemList::ShowProblems(
    const std::vector<std::pair<std::string, TQDBoundControl*>>& items) {
  items_ = items;
  SendMessageA(list_, LB_RESETCONTENT, 0, 0);
  for (const auto& item : items_) {
    SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.first.c_str()));
  }
  Show();
}

void TfrmDataProblemList::Pick(int index) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
  const auto& [name, control] = items_[static_cast<size_t>(index)];
  if (control != nullptr && control->CanFocus()) {
    control->SetFocus();
  } else {
    ui::InformationDialog("Cannot set focus to " +
                          (name.empty() ? std::string("this field") : name));
  }
}

LRESULT TfrmDataProblemList::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (LOWORD(wParam) == kHelpButton) {
      ui::InformationDialog("Double click on item in box to correct data problem");
      return 0;
    }
    if (LOWORD(wParam) == kProblemList && HIWORD(wParam) == LBN_DBLCLK) {
      Pick(static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0)));
      return 0;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      Hide();
      return 0;
    }
  }
  if (message == WM_CLOSE) {
    Hide();
    return 0;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

void Win32MessageWindows::ShowError(const TQDErrorObj& error, bool helpVisible,
                                    const HelpObjects& help) {
  ui::Made<TFrmDisplayError> window(error, helpVisible, help);
  window.Run();
}

void Win32MessageWindows::ShowHelp(const TQDHelpObj& help) {
  ui::Made<TFrmDisplayHelp> window(help);
  window.Run();
}

}  // namespace dbaccess::win32
