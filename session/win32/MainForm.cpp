#include "session/win32/MainForm.h"

#include "platform/MessageWait.h"
#include "platform/win32/Win32Palette.h"
#include "session/WindowKeys.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/TextControls.h"
#include "ui/WindowDpi.h"

namespace session::win32 {
namespace {

// The design, at 96 DPI.
constexpr int kCaptionHeight = 28;
constexpr int kCaptionFontHeight = 24;
constexpr ui::Box kSelectProgram{8, kCaptionHeight + 6, kClientWidth - 16, 64};
// In pnlSelectProgram.
constexpr ui::Box kLblProgram{10, 8, 240, 16};
constexpr ui::Box kCboProgram{10, 26, 240, 22};
constexpr ui::Box kLblOrderedBy{272, 8, 240, 16};
constexpr ui::Box kCboOrderedBy{272, 26, 240, 22};
// In the window.
constexpr ui::Box kLblSelectedPatient{18, 114, 96, 16};
constexpr ui::Box kLblPTName{118, 110, 300, 22};
constexpr ui::Box kBtnStartPELTO{18, 154, 120, 28};
constexpr ui::Box kBtnExitPELTO{kClientWidth - 138, 154, 120, 28};
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

const char* Caption(const char* name) {
  return platform::TextOf(kMainControls, name);
}

// Tries again what waits for the running work, while a wait is still under way.
constexpr UINT_PTR kAfterHandlersTimer = 1;
constexpr UINT kAfterHandlersRetryMs = 50;

}  // namespace

template <class Handler>
void MainForm::Guarded(Handler&& handler) {
  // The form's rule holds (a close asked for meanwhile waits for the outermost handler); the
  // work the logic defers while a wait is under way waits for it too.
  ++busy_;
  RunHandler(std::forward<Handler>(handler));
  --busy_;
  if (busy_ == 0) AfterHandlers();
}

void MainForm::AfterHandlers() {
  const HWND self = ui::Window::Handle();
  if (self == nullptr) return;
  if (!closeAfterWait_ && !logic_.HasDeferred()) return;
  if (busy_ > 0 || platform::InMessageWait()) {
    // A wait that is not a handler's (the keep-alive's call) is still under way.
    if (!retrying_)
      retrying_ = SetTimer(self, kAfterHandlersTimer, kAfterHandlersRetryMs, nullptr) != 0;
    return;
  }
  if (retrying_) {
    KillTimer(self, kAfterHandlersTimer);
    retrying_ = false;
  }
  if (closeAfterWait_) {
    closeAfterWait_ = false;
    PostMessageA(self, WM_CLOSE, 0, 0);
    return;
  }
  // What the deferred work's own waits bring waits in turn, and runs when it is done.
  Guarded([this] { logic_.RunDeferred(); });
}

MainForm::MainForm(TDM1& dm, MainPorts ports) : logic_(*this, dm, ports) {}

HMENU MainForm::CreateMainMenu() {
  const HMENU menu = CreateMenu();
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, idMnuExit, "E&xit");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), kMainMenuTitles[0]);
  // "&Contents" and the separator under it are disabled and hidden: a menu shows only what it
  // holds, so they are left out and only "&About..." is there to choose.
  const HMENU help = CreatePopupMenu();
  AppendMenuA(help, MF_STRING, idMnuAbout, "&About...");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), kMainMenuTitles[1]);
  return menu;
}

bool MainForm::CreateForm(const std::vector<std::string>& arguments) {
  const ui::Dpi dpi = ui::SystemDpi();
  const int clientWidth = dpi(kClientWidth), clientHeight = dpi(kClientHeight);
  const SIZE outer = ui::OuterSizeForDpi(clientWidth, clientHeight, kStyle, kExStyle, true, dpi);
  Params p{kMainClass, kMainCaption};
  p.style = kStyle;
  p.exStyle = kExStyle;
  p.x = (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2;
  p.y = (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2;
  p.width = outer.cx;
  p.height = outer.cy;
  if (!Create(p)) return false;
  SetMenu(ui::Window::Handle(), CreateMainMenu());
  // The menu bar may wrap differently than assumed: make the client area exact.
  RECT client{};
  GetClientRect(ui::Window::Handle(), &client);
  if (client.bottom != clientHeight || client.right != clientWidth) {
    SetWindowPos(ui::Window::Handle(), nullptr, 0, 0, outer.cx + clientWidth - client.right,
                 outer.cy + clientHeight - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
  }
  ui::Application::Instance().SetMainWindow(ui::Window::Handle());
  CreateControls();
  StartLayout();

  bool created = false;
  Guarded([&] { created = logic_.FormCreate(arguments); });
  return created;
}

void MainForm::CreateControls() {
  const HWND self = ui::Window::Handle();
  // Created at the design's places; LayOut puts them where the display's DPI wants them.
  LMDGraphicLabel1_.CreateChild(self, Caption("LMDGraphicLabel1"), kCaptionHeight, "Arial",
                                kCaptionFontHeight);

  pnlSelectProgram_.CreateChild(self, kSelectProgram.left, kSelectProgram.top, kSelectProgram.width,
                                kSelectProgram.height, ui::Panel::Bevel::Raised);
  const HWND panel = pnlSelectProgram_.Handle();
  lblProgram_ = ui::CreateLabel(panel, Caption("lblProgram"), 10, 8, 240, 16);
  listctrls::win32::ComboOptions programOptions;
  programOptions.style = listctrls::TKXComboStyle::kxcsDropDown;
  programOptions.dropDownCount = 8;
  programOptions.pieces = "2";
  cboProgram_ = std::make_unique<listctrls::win32::TKXComboBoxWnd>(
      panel, idProgram, RECT{10, 26, 250, 48}, programOptions);
  cboProgram_->Model().SetListItemsOnly(false);
  cboProgram_->Model().List().SetSynonymChars("<>");
  cboProgram_->Model().List().ItemTipEnable = true;
  cboProgram_->Model().OnExit = [this] { Guarded([this] { logic_.cboProgramExit(); }); };

  lblOrderedBy_ = ui::CreateLabel(panel, Caption("lblOrderedBy"), 272, 8, 240, 16);
  listctrls::win32::ComboOptions orderedOptions;
  orderedOptions.style = listctrls::TKXComboStyle::kxcsDropDown;
  orderedOptions.dropDownCount = 5;
  orderedOptions.longList = true;
  orderedOptions.pieces = "2";
  cboOrderedBy_ = std::make_unique<listctrls::win32::TKXComboBoxWnd>(
      panel, idOrderedBy, RECT{272, 26, 512, 48}, orderedOptions);
  cboOrderedBy_->Model().SetListItemsOnly(false);
  cboOrderedBy_->Model().List().SetSynonymChars("<>");
  cboOrderedBy_->Model().List().ShowHint = true;
  cboOrderedBy_->Model().List().Loaded();
  cboOrderedBy_->Model().OnExit = [this] { Guarded([this] { logic_.cboOrderedByExit(); }); };
  cboOrderedBy_->Model().OnNeedData = [this](listctrls::TKXComboBox& sender,
                                             const std::string& startFrom, int direction,
                                             int insertAt) {
    Guarded([&] { logic_.cboOrderedByNeedData(sender, startFrom, direction, insertAt); });
  };

  lblSelectedPatient_ = ui::CreateLabel(self, Caption("lblSelectedPatient"), 18, 114, 96, 16);
  // A patient's name is shown as it is: an ampersand in it marks no mnemonic.
  lblPTName_ =
      ui::CreateControl("STATIC", "NONE", SS_LEFT | SS_SUNKEN | SS_CENTERIMAGE | SS_NOPREFIX, 118,
                        110, 300, 22, self, idPTName);
  ui::SetControlFont(lblPTName_, ui::DialogFont(true));

  btnStartPELTO_ = ui::CreateButton(self, Caption("btnStartPELTO"), idStartPELTO, 18, 154, 120, 28);
  btnExitPELTO_ = ui::CreateButton(self, Caption("btnExitPELTO"), idExitPELTO, kClientWidth - 138,
                                   154, 120, 28);
}

void MainForm::LayOut(const ui::Dpi& dpi) {
  const HWND self = ui::Window::Handle();
  RECT client{};
  GetClientRect(self, &client);
  LMDGraphicLabel1_.SetFontHeight(dpi(kCaptionFontHeight));
  MoveWindow(LMDGraphicLabel1_.Handle(), 0, 0, client.right, dpi(kCaptionHeight), TRUE);
  const ui::Box panel = dpi(kSelectProgram);
  pnlSelectProgram_.SetBounds(panel.left, panel.top, panel.width, panel.height);
  ui::ApplyDialogFonts(self, dpi);
  ui::Place(lblProgram_, kLblProgram, dpi);
  ui::Place(lblOrderedBy_, kLblOrderedBy, dpi);
  cboProgram_->SetDpi(dpi, ui::ToRect(dpi(kCboProgram)));
  cboOrderedBy_->SetDpi(dpi, ui::ToRect(dpi(kCboOrderedBy)));
  ui::Place(lblSelectedPatient_, kLblSelectedPatient, dpi);
  ui::Place(lblPTName_, kLblPTName, dpi);
  ui::Place(btnStartPELTO_, kBtnStartPELTO, dpi);
  ui::Place(btnExitPELTO_, kBtnExitPELTO, dpi);
}

void MainForm::ShowForm(int showCommand) {
  ShowWindow(ui::Window::Handle(), showCommand);
  UpdateWindow(ui::Window::Handle());
  if (shown_) return;
  shown_ = true;
  SetFocus(cboProgram_->Edit());
  Guarded([this] { logic_.FormShow(); });
  // The sign-on window and the message boxes of the look-ups took the focus on the way; the
  // clinician starts in the program box once the look-ups have filled it.
  const HWND self = ui::Window::Handle();
  if (self != nullptr && GetActiveWindow() == self && !cboProgram_->EditText().empty())
    SetFocus(cboProgram_->Edit());
}

platform::WindowId MainForm::Handle() {
  return reinterpret_cast<platform::WindowId>(ui::Window::Handle());
}

void MainForm::SetPatientName(const std::string& name) {
  SetWindowTextA(lblPTName_, name.c_str());
}

std::string MainForm::PatientNameShown() {
  return ui::ControlText(lblPTName_);
}

void MainForm::Close() {
  if (ui::Window::Handle() != nullptr) PostMessageA(ui::Window::Handle(), WM_CLOSE, 0, 0);
}

void MainForm::FocusProgram() {
  SetFocus(cboProgram_->Edit());
}

void MainForm::FocusOrderedBy() {
  SetFocus(cboOrderedBy_->Edit());
}

void MainForm::MinimizeApplication() {
  ui::Application::Instance().Minimize();
}

void MainForm::TerminateApplication() {
  ui::Application::Instance().Terminate();
}

void MainForm::ProcessMessages() {
  ui::Application::Instance().ProcessMessages();
}

void MainForm::SetInputEnabled(bool enabled) {
  const HWND self = ui::Window::Handle();
  if (self == nullptr) return;
  if (!enabled) {
    const HWND focus = GetFocus();
    focusBeforeClosed_ = focus != nullptr && IsChild(self, focus) ? focus : nullptr;
    EnableWindow(self, FALSE);
    return;
  }
  EnableWindow(self, TRUE);
  if (focusBeforeClosed_ != nullptr && IsWindow(focusBeforeClosed_) &&
      GetForegroundWindow() == self)
    SetFocus(focusBeforeClosed_);
  focusBeforeClosed_ = nullptr;
}

bool MainForm::Command(int id) {
  switch (id) {
    case IDOK: {
      // Return: the window has no default button, so it presses the button with the focus.
      const HWND focus = GetFocus();
      if (focus == btnStartPELTO_ || focus == btnExitPELTO_) return Command(GetDlgCtrlID(focus));
      return true;
    }
    case idStartPELTO:
      Guarded([this] { logic_.btnStartPELTOClick(); });
      return true;
    case idExitPELTO:
      Guarded([this] { logic_.btnExitPELTOClick(); });
      return true;
    case idMnuExit:
      Guarded([this] { logic_.mnuExitClick(); });
      return true;
    case idMnuAbout:
      // The about window's own loop would hold up the wait under way until it closes.
      if (OnAbout && !platform::InMessageWait()) Guarded([this] { OnAbout(); });
      return true;
    default:
      return false;
  }
}

LRESULT MainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == 0) {
        if (Command(LOWORD(wParam))) return 0;
      }
      break;
    case WM_SETFOCUS:
      // Back from a message box or the sign-on window the system gives the focus to the window
      // itself, where nobody can see it. It goes on to the program box, or to Exit while that
      // box is empty: leaving an empty box warns and comes back, which would hold Exit back.
      if (cboProgram_ != nullptr && btnExitPELTO_ != nullptr)
        SetFocus(cboProgram_->EditText().empty() ? btnExitPELTO_ : cboProgram_->Edit());
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == lblPTName_) {
        using platform::Surface;
        namespace pw = platform::win32;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, pw::SurfaceColour(Surface::PatientNameText, 0));
        SetBkColor(dc, pw::SurfaceColour(Surface::PatientNameBackground, 0));
        return reinterpret_cast<LRESULT>(
            pw::SurfaceBrush(Surface::PatientNameBackground, GetSysColorBrush(COLOR_INFOBK)));
      }
      break;
    case WM_CLOSE:
      // The close box, the system menu, Alt+F4 and every close the logic asks for (the
      // filing's stops, a failed start, the close box while the splash waits); the window and
      // the session objects stay until a running handler is done.
      logic_.FormClose();
      if (busy_ == 0 && platform::InMessageWait()) {
        // During a wait that is no handler's (the keep-alive's call): once it is over.
        closeAfterWait_ = true;
        AfterHandlers();
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == kAfterHandlersTimer) {
        AfterHandlers();
        return 0;
      }
      break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      // A high-contrast scheme switched on or off: every part paints again in its colours.
      RedrawWindow(ui::Window::Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      break;
    case WM_DESTROY:
      if (retrying_) KillTimer(ui::Window::Handle(), kAfterHandlersTimer);
      retrying_ = false;
      logic_.FormDestroy();
      break;
    default:
      break;
  }
  const LRESULT result = Form::HandleMessage(message, wParam, lParam);
  if (message >= 0xC000 && message <= 0xFFFF) {
    // Registered messages: the desktop client's patient changes among them.
    Guarded([&] { logic_.DefaultHandler(message, wParam, lParam); });
  }
  return result;
}

}  // namespace session::win32
