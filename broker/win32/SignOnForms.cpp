#include "broker/win32/SignOnForms.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Help.h"
#include "ui/TextControls.h"

namespace broker::win32 {
namespace {

constexpr int kLowerHeight = 120;
constexpr int kStripHeight = 26;
constexpr int kHelpTopicSignOn = 1;
constexpr int kHelpTopicProperties = 2;
constexpr int kHelpTopicDefaults = 4;
constexpr int kChangeFontId = 620;
constexpr int kHelpId = 640;
constexpr int kDefaultsId = 641;
constexpr int kPositionFirstId = 601;
constexpr int kSizeFirstId = 611;
constexpr int kBackFirstId = 631;
constexpr int kCloseButtonWidth = 75;
constexpr int kCloseButtonHeight = 25;
constexpr int kMessagePanelHeight = 41;

int ScreenWidth() {
  return GetSystemMetrics(SM_CXSCREEN);
}
int ScreenHeight() {
  return GetSystemMetrics(SM_CYSCREEN);
}

// A top-level window of this outer size in the middle of the screen.
ui::Window::Params Centred(const char* className, const char* caption, int width, int height,
                           bool sizeable) {
  ui::Window::Params p{className, caption};
  if (sizeable) {
    p.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  } else {
    // No WS_CLIPCHILDREN here: group boxes leave their inside to the parent to paint.
    p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    p.exStyle = WS_EX_DLGMODALFRAME;
  }
  p.exStyle |= WS_EX_CONTROLPARENT;
  p.width = width;
  p.height = height;
  p.x = (ScreenWidth() - width) / 2;
  p.y = (ScreenHeight() - height) / 2;
  return p;
}

void Move(HWND control, int x, int y, int width, int height) {
  if (control != nullptr) MoveWindow(control, x, y, width, height, TRUE);
}

HBITMAP LoadPicture(const char* name) {
  return static_cast<HBITMAP>(
      LoadImageA(ui::Application::Instance().Module(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

bool IsCommand(WPARAM wParam, int id, WORD code = BN_CLICKED) {
  return LOWORD(wParam) == id && HIWORD(wParam) == code;
}

}  // namespace

// --- the sign-on window -----------------------------------------------------------------

TfrmSignon::TfrmSignon(SignOnSettings& settings) : settings_(settings) {
  const SignOnChoices choices = settings_.Load();
  ui::Window::Params p = Centred("TfrmSignon", kSignOnCaption, 500, 314, true);
  if (!Create(p)) return;
  const HWND self = Handle();

  introPanel_.CreateChild(self, 0, 0, 10, 10, ui::Panel::Bevel::Lowered, 4);
  memo_ = ui::CreateEdit(introPanel_.Handle(), kIntroMemoId, 0, 0, 10, 10,
                         {.readOnly = true, .multiline = true});

  lowerPanel_.CreateChild(self, 0, 0, 10, kLowerHeight, ui::Panel::Bevel::None);
  const HWND lower = lowerPanel_.Handle();
  picture_ = ui::CreateControl("STATIC", "", SS_BITMAP, 8, 6, 80, 80, lower, -1);
  pictureBitmap_.Reset(LoadPicture("QM_SIGNON_PICTURE"));
  if (pictureBitmap_)
    SendMessageA(picture_, STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(pictureBitmap_.Get()));
  accessLabel_ = ui::CreateLabel(lower, "Access Code:", 100, 14, 80, 16);
  access_ =
      ui::CreateEdit(lower, kAccessCodeId, 185, 10, 140, 22, {.password = true, .upperCase = true});
  verifyLabel_ = ui::CreateLabel(lower, "Verify Code:", 100, 50, 80, 16);
  verify_ =
      ui::CreateEdit(lower, kVerifyCodeId, 185, 46, 140, 22, {.password = true, .upperCase = true});
  ok_ = ui::CreateButton(lower, "&OK", IDOK, 0, 8, 95, 30, true);
  okGlyph_.Reset(LoadPicture("QM_SIGNON_OK"));
  ui::SetButtonGlyph(ok_, okGlyph_.Get());
  cancel_ = ui::CreateButton(lower, "&Cancel", IDCANCEL, 0, 48, 95, 30);
  default_.Set(ok_);

  strip_.CreateChild(lower, 0, kLowerHeight - kStripHeight, 10, kStripHeight,
                     ui::Panel::Bevel::Raised);
  const char* const captions[4] = {"Server:", "Volume:", "UCI:", "Port:"};
  for (int i = 0; i < 4; ++i) {
    boxes_[i].CreateChild(strip_.Handle(), 0, 2, 10, kStripHeight - 4, ui::Panel::Bevel::Lowered);
    boxLabels_[i] = ui::CreateLabel(boxes_[i].Handle(), captions[i], 4, 4, 44, 14);
    boxValues_[i] =
        ui::CreateLabel(boxes_[i].Handle(), "", 50, 4, 60, 14, true, kServerValueId + i);
    // One line, cut with an ellipsis rather than wrapped.
    SetWindowLongA(boxValues_[i], GWL_STYLE,
                   GetWindowLongA(boxValues_[i], GWL_STYLE) | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS);
  }

  const Bounds b = settings_.InitialBounds(ScreenWidth(), ScreenHeight());
  MoveWindow(self, b.left, b.top, b.width, b.height, FALSE);
  Layout();
  ApplyIntroLook(choices);
  focus_.SetInitial(access_);
}

TfrmSignon::~TfrmSignon() {
  // The codes leave nothing behind in the fields' memory.
  ui::WipeControlText(access_);
  ui::WipeControlText(verify_);
  Destroy();
}

void TfrmSignon::Layout() {
  if (Handle() == nullptr) return;
  RECT client;
  GetClientRect(Handle(), &client);
  const int w = client.right;
  const int h = client.bottom;
  introPanel_.SetBounds(0, 0, w, h > kLowerHeight ? h - kLowerHeight : 0);
  const RECT inner = introPanel_.Inner();
  Move(memo_, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
  lowerPanel_.SetBounds(0, h - kLowerHeight, w, kLowerHeight);
  Move(ok_, w - 110, 8, 95, 30);
  Move(cancel_, w - 110, 48, 95, 30);
  strip_.SetBounds(0, kLowerHeight - kStripHeight, w, kStripHeight);
  const int boxWidth = w / 4;
  for (int i = 0; i < 4; ++i) {
    boxes_[i].SetBounds(i * boxWidth + 2, 2, boxWidth - 4, kStripHeight - 4);
    // Each value starts just after its caption, so a longer name still fits its pane.
    const int captionWidth = ui::TextWidth(boxLabels_[i]);
    Move(boxLabels_[i], 4, 4, captionWidth, 14);
    const int valueLeft = 4 + captionWidth + 4;
    Move(boxValues_[i], valueLeft, 4, std::max(0, boxWidth - 8 - valueLeft), 14);
  }
}

void TfrmSignon::ApplyIntroLook(const SignOnChoices& choices) {
  const HFONT font = ui::CreatePointFont({choices.font.name, choices.font.size});
  if (font != nullptr) {
    ui::SetControlFont(memo_, font);
    introFont_.Reset(font);
  }
  introBrush_.Reset(CreateSolidBrush(
      choices.background == kBackCream ? static_cast<COLORREF>(kCreamColor) : RGB(255, 255, 255)));
  if (memo_ != nullptr) InvalidateRect(memo_, nullptr, TRUE);
}

Bounds TfrmSignon::WindowBounds() const {
  RECT r{};
  if (Handle() != nullptr) GetWindowRect(Handle(), &r);
  return Bounds{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void TfrmSignon::SetServerInfo(const std::string& server, const std::string& volume,
                               const std::string& uci, const std::string& port) {
  const std::string* values[4] = {&server, &volume, &uci, &port};
  for (int i = 0; i < 4; ++i) SetWindowTextA(boxValues_[i], values[i]->c_str());
}

void TfrmSignon::SetIntroText(const std::vector<std::string>& lines) {
  ui::SetMemoLines(memo_, lines);
}

base::SecretText TfrmSignon::AccessCode() const {
  return ui::ControlSecret(access_);
}

base::SecretText TfrmSignon::VerifyCode() const {
  return ui::ControlSecret(verify_);
}

void TfrmSignon::ClearCodes() {
  ui::WipeControlText(access_);
  ui::WipeControlText(verify_);
}

void TfrmSignon::FocusAccessCode() {
  SetFocus(access_);
}

void TfrmSignon::Run(TSignOnWindow& window) {
  logic_ = &window;
  AppendMenuA(GetSystemMenu(Handle(), FALSE), MF_STRING, kPropertiesCommand, "&Properties...");
  {
    ui::HelpFileSwitch help(settings_.HelpFile());
    ShowModal();
    settings_.WindowClosing(closing_.value_or(WindowBounds()));
  }
  ClearCodes();
  logic_ = nullptr;
}

void TfrmSignon::Close() {
  // Before the modal loop hides the window.
  closing_ = WindowBounds();
  SetModalResult(ui::mrOk);
}

void TfrmSignon::ShowProperties() {
  TfrmSignonProperties dialog(settings_);
  if (!dialog.Execute()) return;
  const SignOnChoices choices = dialog.Choices();
  settings_.Store(choices, WindowBounds());
  const Bounds b = SignOnSettings::Apply(choices, WindowBounds(), ScreenWidth(), ScreenHeight());
  MoveWindow(Handle(), b.left, b.top, b.width, b.height, TRUE);
  ApplyIntroLook(choices);
}

LRESULT TfrmSignon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (default_.HandleMessage(message, result)) return result;
  if (focus_.HandleMessage(Handle(), message, wParam)) return 0;
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_CLOSE:
      closing_ = WindowBounds();
      break;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == memo_ && introBrush_) {
        LOGBRUSH brush{};
        GetObject(introBrush_.Get(), sizeof(brush), &brush);
        SetBkColor(reinterpret_cast<HDC>(wParam), brush.lbColor);
        return reinterpret_cast<LRESULT>(introBrush_.Get());
      }
      break;
    case WM_SYSCOMMAND:
      if (wParam == kPropertiesCommand) {
        ShowProperties();
        return 0;
      }
      break;
    case WM_HELP:
      ui::ShowHelpTopic(Handle(), kHelpTopicSignOn);
      return TRUE;
    case WM_COMMAND:
      if (logic_ != nullptr && LOWORD(wParam) == IDOK) {
        logic_->OkClick();
        return 0;
      }
      if (logic_ != nullptr && LOWORD(wParam) == IDCANCEL) {
        logic_->CancelClick();
        return 0;
      }
      break;
    default:
      break;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

// --- the properties dialog --------------------------------------------------------------

TfrmSignonProperties::TfrmSignonProperties(SignOnSettings& settings) : settings_(settings) {
  ui::Window::Params p = Centred("TfrmSignonProperties", kPropertiesCaption, 384, 244, false);
  p.parent = GetActiveWindow();
  if (!Create(p)) return;
  const HWND self = Handle();
  position_.Create(self, "Window Position", {"Center", "Current", "Remember"}, 8, 8, 120, 90,
                   kPositionFirstId);
  size_.Create(self, "Window Size", {"Normal", "Current", "Remember"}, 136, 8, 120, 90,
               kSizeFirstId);
  ui::CreateControl("BUTTON", "Intro Text", BS_GROUPBOX, 8, 104, 248, 86, self, -1);
  ui::CreateButton(self, "Change Font", kChangeFontId, 18, 126, 90, 25);
  background_.Create(self, "Background Color", {"Cream", "White"}, 116, 118, 132, 60, kBackFirstId,
                     2);
  default_.Set(ui::CreateButton(self, "OK", IDOK, 272, 12, 90, 25, true));
  ui::CreateButton(self, "Cancel", IDCANCEL, 272, 44, 90, 25);
  ui::CreateButton(self, "Help", kHelpId, 272, 76, 90, 25);
  ui::CreateButton(self, "&Defaults", kDefaultsId, 272, 108, 90, 25);
  focus_.SetInitial(position_.Buttons().empty() ? nullptr : position_.Buttons()[0]);
}

void TfrmSignonProperties::Show(const SignOnChoices& choices) {
  position_.SetItemIndex(choices.position);
  size_.SetItemIndex(choices.size);
  background_.SetItemIndex(choices.background);
  font_ = {choices.font.name, choices.font.size};
}

bool TfrmSignonProperties::Execute() {
  Show(settings_.Load());
  ui::HelpFileSwitch help(settings_.HelpFile());
  return ShowModal() == ui::mrOk;
}

SignOnChoices TfrmSignonProperties::Choices() const {
  SignOnChoices c;
  c.position = position_.ItemIndex();
  c.size = size_.ItemIndex();
  c.background = background_.ItemIndex();
  c.font = {font_.name, font_.points};
  return c;
}

LRESULT TfrmSignonProperties::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (default_.HandleMessage(message, result)) return result;
  if (focus_.HandleMessage(Handle(), message, wParam)) return 0;
  if (message == WM_HELP) {
    // F1: the Defaults button has a topic of its own.
    const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
    const bool defaults = info != nullptr && info->iCtrlId == kDefaultsId;
    ui::ShowHelpTopic(Handle(), defaults ? kHelpTopicDefaults : kHelpTopicProperties);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case IDOK:
        SetModalResult(ui::mrOk);
        return 0;
      case IDCANCEL:
        SetModalResult(ui::mrCancel);
        return 0;
      case kHelpId:
        ui::ShowHelpTopic(Handle(), kHelpTopicProperties);
        return 0;
      case kChangeFontId:
        ui::ChooseFontDialog(Handle(), font_);
        return 0;
      case kDefaultsId:
        if (ui::WarningDialog("Are you sure you want to reset all settings to their defaults?",
                              ui::WarningButtons::YesNo) == ui::ModalResult::Yes)
          Show(SignOnSettings::Defaults());
        return 0;
      default:
        break;
    }
  }
  return Form::HandleMessage(message, wParam, lParam);
}

// --- the message window -----------------------------------------------------------------

TfrmSignonMessage::TfrmSignonMessage(const std::vector<std::string>& lines) {
  ui::Window::Params p = Centred("TfrmSignonMessage", kMessageCaption, 435, 300, true);
  p.parent = GetActiveWindow();
  if (!Create(p)) return;
  cream_.Reset(CreateSolidBrush(static_cast<COLORREF>(kCreamColor)));
  memoPanel_.CreateChild(Handle(), 0, 0, 10, 10, ui::Panel::Bevel::Lowered);
  memo_ = ui::CreateEdit(memoPanel_.Handle(), kMessageMemoId, 0, 0, 10, 10,
                         {.readOnly = true, .multiline = true});
  ui::SetMemoLines(memo_, lines);
  buttonPanel_.CreateChild(Handle(), 0, 0, 10, kMessagePanelHeight, ui::Panel::Bevel::None);
  close_ = ui::CreateButton(buttonPanel_.Handle(), "&Close", IDOK, 0, 8, kCloseButtonWidth,
                            kCloseButtonHeight, true);
  default_.Set(close_);
  buttonPanel_.OnResize = [this](int width, int) {
    Move(close_, (width - kCloseButtonWidth) / 2, (kMessagePanelHeight - kCloseButtonHeight) / 2,
         kCloseButtonWidth, kCloseButtonHeight);
  };
  focus_.SetInitial(close_);
  Layout();
}

TfrmSignonMessage::~TfrmSignonMessage() {
  Destroy();
}

void TfrmSignonMessage::Layout() {
  RECT client;
  GetClientRect(Handle(), &client);
  const int h = client.bottom > kMessagePanelHeight ? client.bottom - kMessagePanelHeight : 0;
  memoPanel_.SetBounds(0, 0, client.right, h);
  const RECT inner = memoPanel_.Inner();
  Move(memo_, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
  buttonPanel_.SetBounds(0, h, client.right, kMessagePanelHeight);
}

LRESULT TfrmSignonMessage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (default_.HandleMessage(message, result)) return result;
  if (focus_.HandleMessage(Handle(), message, wParam)) return 0;
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == memo_ && cream_) {
        SetBkColor(reinterpret_cast<HDC>(wParam), static_cast<COLORREF>(kCreamColor));
        return reinterpret_cast<LRESULT>(cream_.Get());
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        SetModalResult(ui::mrOk);
        return 0;
      }
      break;
    default:
      break;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

// --- the division window ----------------------------------------------------------------

TfrmSelDiv::TfrmSelDiv() {
  ui::Window::Params p = Centred("TfrmSelDiv", kDivisionCaption, 310, 250, false);
  p.parent = GetActiveWindow();
  if (!Create(p)) return;
  const HWND self = Handle();
  ui::CreateLabel(self, "Must Select Division To Continue Signon!", 8, 8, 290, 16);
  list_ =
      ui::CreateControl("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT,
                        8, 28, 190, 180, self, kDivisionListId, WS_EX_CLIENTEDGE);
  default_.Set(ui::CreateButton(self, "&OK", IDOK, 208, 28, 85, 25, true));
  ui::CreateButton(self, "&Cancel", IDCANCEL, 208, 60, 85, 25);
  ui::CreateButton(self, "Help", kHelpId, 208, 92, 85, 25);
  focus_.SetInitial(list_);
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

// --- the verify-code change dialog ------------------------------------------------------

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
  ui::CreateButton(self, "Help", kHelpId, 226, 112, 80, 25);
  focus_.SetInitial(old_);
}

TfrmVCEdit::~TfrmVCEdit() {
  ui::WipeControlText(old_);
  ui::WipeControlText(new_);
  ui::WipeControlText(confirm_);
  Destroy();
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
