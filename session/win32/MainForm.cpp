#include "session/win32/MainForm.h"

#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/TextControls.h"

namespace session::win32 {
namespace {

constexpr int kCaptionHeight = 28;
constexpr int kCaptionFontHeight = 24;

}  // namespace

MainForm::MainForm(TDM1& dm, MainPorts ports) : logic_(*this, dm, ports) {}

HMENU MainForm::CreateMainMenu() {
  const HMENU menu = CreateMenu();
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, idMnuExit, "E&xit");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  // "&Contents" and the separator under it are disabled and hidden: a menu shows only what it
  // holds, so they are left out and only "&About..." is there to choose.
  const HMENU help = CreatePopupMenu();
  AppendMenuA(help, MF_STRING, idMnuAbout, "&About...");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
  return menu;
}

bool MainForm::CreateForm(const std::vector<std::string>& arguments) {
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, style, TRUE, WS_EX_CONTROLPARENT);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  Params p{kMainClass, kMainCaption};
  p.style = style;
  p.exStyle = WS_EX_CONTROLPARENT;
  p.x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  p.y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  p.width = width;
  p.height = height;
  if (!Create(p)) return false;
  SetMenu(ui::Window::Handle(), CreateMainMenu());
  // The menu bar may wrap differently than assumed: make the client area exact.
  RECT client{};
  GetClientRect(ui::Window::Handle(), &client);
  if (client.bottom != kClientHeight || client.right != kClientWidth) {
    SetWindowPos(ui::Window::Handle(), nullptr, 0, 0, width + kClientWidth - client.right,
                 height + kClientHeight - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
  }
  ui::Application::Instance().SetMainWindow(ui::Window::Handle());
  CreateControls();

  bool created = false;
  RunHandler([&] { created = logic_.FormCreate(arguments); });
  return created;
}

void MainForm::CreateControls() {
  const HWND self = ui::Window::Handle();
  LMDGraphicLabel1_.CreateChild(self, "  Peltora-Multimedia Version", kCaptionHeight, "Arial",
                                kCaptionFontHeight);

  pnlSelectProgram_.CreateChild(self, 8, kCaptionHeight + 6, kClientWidth - 16, 64,
                                ui::Panel::Bevel::Raised);
  const HWND panel = pnlSelectProgram_.Handle();
  lblProgram_ = ui::CreateLabel(panel, "Choose program type:", 10, 8, 240, 16);
  listctrls::win32::ComboOptions programOptions;
  programOptions.style = listctrls::TKXComboStyle::kxcsDropDown;
  programOptions.dropDownCount = 8;
  programOptions.pieces = "2";
  cboProgram_ = std::make_unique<listctrls::win32::TKXComboBoxWnd>(
      panel, idProgram, RECT{10, 26, 250, 48}, programOptions);
  cboProgram_->Model().SetListItemsOnly(false);
  cboProgram_->Model().List().SetSynonymChars("<>");
  cboProgram_->Model().List().ItemTipEnable = true;
  cboProgram_->Model().OnExit = [this] { RunHandler([this] { logic_.cboProgramExit(); }); };

  lblOrderedBy_ = ui::CreateLabel(panel, "PEL ordered by:", 272, 8, 240, 16);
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
  cboOrderedBy_->Model().OnExit = [this] { RunHandler([this] { logic_.cboOrderedByExit(); }); };
  cboOrderedBy_->Model().OnNeedData = [this](listctrls::TKXComboBox& sender,
                                             const std::string& startFrom, int direction,
                                             int insertAt) {
    RunHandler([&] { logic_.cboOrderedByNeedData(sender, startFrom, direction, insertAt); });
  };

  lblSelectedPatient_ = ui::CreateLabel(self, "Selected Patient:", 18, 114, 96, 16);
  lblPTName_ = ui::CreateControl("STATIC", "NONE", SS_LEFT | SS_SUNKEN | SS_CENTERIMAGE, 118, 110,
                                 300, 22, self, idPTName);
  ui::SetControlFont(lblPTName_, ui::DialogFont(true));

  btnStartPELTO_ = ui::CreateButton(self, "&Start new PEL", idStartPELTO, 18, 154, 120, 28);
  btnExitPELTO_ = ui::CreateButton(self, "E&xit", idExitPELTO, kClientWidth - 138, 154, 120, 28);
}

void MainForm::ShowForm(int showCommand) {
  ShowWindow(ui::Window::Handle(), showCommand);
  UpdateWindow(ui::Window::Handle());
  if (shown_) return;
  shown_ = true;
  SetFocus(cboProgram_->Edit());
  RunHandler([this] { logic_.FormShow(); });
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

bool MainForm::Command(int id) {
  switch (id) {
    case idStartPELTO:
      RunHandler([this] { logic_.btnStartPELTOClick(); });
      return true;
    case idExitPELTO:
      RunHandler([this] { logic_.btnExitPELTOClick(); });
      return true;
    case idMnuExit:
      RunHandler([this] { logic_.mnuExitClick(); });
      return true;
    case idMnuAbout:
      if (OnAbout) RunHandler([this] { OnAbout(); });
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
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == lblPTName_) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        SetBkColor(dc, GetSysColor(COLOR_INFOBK));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
      }
      break;
    case WM_CLOSE:
      // The close box, the system menu, Alt+F4 and every close the logic asks for (the
      // filing's stops, a failed start, the close box while the splash waits); the window and
      // the session objects stay until a running handler is done.
      logic_.FormClose();
      break;
    case WM_DESTROY:
      logic_.FormDestroy();
      break;
    default:
      break;
  }
  const LRESULT result = Form::HandleMessage(message, wParam, lParam);
  if (message >= 0xC000 && message <= 0xFFFF) {
    // Registered messages: the desktop client's patient changes among them.
    RunHandler([&] { logic_.DefaultHandler(message, wParam, lParam); });
  }
  return result;
}

}  // namespace session::win32
