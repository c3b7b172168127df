// The sign-on window: the introduction, the two code fields, the server boxes, Properties.

#include "broker/win32/SignOnForms.h"

#include <algorithm>
#include <utility>

#include "broker/SignOnKeys.h"
#include "broker/win32/FormPlacement.h"
#include "platform/win32/Win32Palette.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Help.h"
#include "ui/TextControls.h"
#include "ui/WindowDpi.h"

namespace broker::win32 {
namespace {

// The design, at 96 DPI.
constexpr int kLowerHeight = 120;
constexpr int kStripHeight = 26;
constexpr int kIntroBorder = 4;
constexpr int kPictureSize = 80;
constexpr ui::Box kPicture{8, 6, kPictureSize, kPictureSize};
constexpr ui::Box kAccessLabel{100, 14, 80, 16};
constexpr ui::Box kAccessCode{185, 10, 140, 22};
constexpr ui::Box kVerifyLabel{100, 50, 80, 16};
constexpr ui::Box kVerifyCode{185, 46, 140, 22};
// The buttons keep to the window's right edge: their left is counted from it.
constexpr ui::Box kOk{110, 8, 95, 30};
constexpr ui::Box kCancel{110, 48, 95, 30};
// In each box of the strip.
constexpr int kBoxMargin = 2;
constexpr int kBoxTextTop = 4, kBoxTextHeight = 14, kBoxGap = 4;
constexpr int kHelpTopicSignOn = 1;

HBITMAP LoadPicture(const char* name) {
  return static_cast<HBITMAP>(
      LoadImageA(ui::Application::Instance().Module(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

}  // namespace

TfrmSignon::TfrmSignon(SignOnSettings& settings) : settings_(settings) {
  const SignOnChoices choices = settings_.Load();
  ui::Window::Params p = Centred("TfrmSignon", kSignOnCaption, kNormalWidth, 314, true);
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
  accessLabel_ =
      ui::CreateLabel(lower, platform::TextOf(kSignOnControls, "lblAccessCode"), 100, 14, 80, 16);
  access_ =
      ui::CreateEdit(lower, kAccessCodeId, 185, 10, 140, 22, {.password = true, .upperCase = true});
  verifyLabel_ =
      ui::CreateLabel(lower, platform::TextOf(kSignOnControls, "lblVerifyCode"), 100, 50, 80, 16);
  verify_ =
      ui::CreateEdit(lower, kVerifyCodeId, 185, 46, 140, 22, {.password = true, .upperCase = true});
  ok_ =
      ui::CreateButton(lower, platform::TextOf(kSignOnControls, "btnOk"), IDOK, 0, 8, 95, 30, true);
  okGlyph_.Reset(LoadPicture("QM_SIGNON_OK"));
  ui::SetButtonGlyph(ok_, okGlyph_.Get());
  cancel_ = ui::CreateButton(lower, platform::TextOf(kSignOnControls, "btnCancel"), IDCANCEL, 0, 48,
                             95, 30);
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
                   GetWindowLongA(boxValues_[i], GWL_STYLE) | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS |
                       SS_NOPREFIX);
  }

  const Bounds b = settings_.InitialBounds(ScreenWidth(), ScreenHeight(), ui::WindowDpi(self));
  MoveWindow(self, b.left, b.top, b.width, b.height, FALSE);
  choices_ = choices;
  StartLayout();
  focus_.SetInitial(access_);
}

void TfrmSignon::LayOut(const ui::Dpi& dpi) {
  ui::ApplyDialogFonts(Handle(), dpi);
  ApplyIntroLook(choices_);
  if (pictureBitmap_) {
    // The picture at the display's DPI; the control takes the size of its picture.
    pictureShown_.Reset(static_cast<HBITMAP>(
        CopyImage(pictureBitmap_.Get(), IMAGE_BITMAP, dpi(kPictureSize), dpi(kPictureSize), 0)));
    SendMessageA(
        picture_, STM_SETIMAGE, IMAGE_BITMAP,
        reinterpret_cast<LPARAM>(pictureShown_ ? pictureShown_.Get() : pictureBitmap_.Get()));
  }
  introPanel_.SetBorderWidth(dpi(kIntroBorder));
  Layout();
}

void TfrmSignon::Layout() {
  if (Handle() == nullptr) return;
  const ui::Dpi& dpi = FormDpi();
  RECT client;
  GetClientRect(Handle(), &client);
  const int w = client.right;
  const int h = client.bottom;
  const int lower = dpi(kLowerHeight), strip = dpi(kStripHeight);
  introPanel_.SetBounds(0, 0, w, h > lower ? h - lower : 0);
  const RECT inner = introPanel_.Inner();
  Move(memo_, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
  lowerPanel_.SetBounds(0, h - lower, w, lower);
  const ui::Box picture = dpi(kPicture);
  Move(picture_, picture.left, picture.top, picture.width, picture.height);
  ui::Place(accessLabel_, kAccessLabel, dpi);
  ui::Place(access_, kAccessCode, dpi);
  ui::Place(verifyLabel_, kVerifyLabel, dpi);
  ui::Place(verify_, kVerifyCode, dpi);
  for (const auto& [button, design] : {std::pair{ok_, kOk}, std::pair{cancel_, kCancel}}) {
    const ui::Box b = dpi(design);
    Move(button, w - b.left, b.top, b.width, b.height);
  }
  strip_.SetBounds(0, lower - strip, w, strip);
  const int boxWidth = w / 4, margin = dpi(kBoxMargin);
  const int textTop = dpi(kBoxTextTop), textHeight = dpi(kBoxTextHeight), gap = dpi(kBoxGap);
  for (int i = 0; i < 4; ++i) {
    boxes_[i].SetBounds(i * boxWidth + margin, margin, boxWidth - 2 * margin, strip - 2 * margin);
    // Each value starts just after its caption, so a longer name still fits its pane.
    const int captionWidth = ui::TextWidth(boxLabels_[i]);
    Move(boxLabels_[i], gap, textTop, captionWidth, textHeight);
    const int valueLeft = gap + captionWidth + gap;
    Move(boxValues_[i], valueLeft, textTop, std::max(0, boxWidth - 2 * gap - valueLeft),
         textHeight);
  }
}

void TfrmSignon::ApplyIntroLook(const SignOnChoices& choices) {
  choices_ = choices;
  const HFONT font = ui::CreateScaledFont(choices.font.name.c_str(), choices.font.size, FormDpi());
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
  ui::Made<TfrmSignonProperties> dialog(settings_);
  if (!dialog.Execute()) return;
  const SignOnChoices choices = dialog.Choices();
  settings_.Store(choices, WindowBounds());
  const Bounds b =
      SignOnSettings::Apply(choices, WindowBounds(), ScreenWidth(), ScreenHeight(), FormDpi());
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
    case WM_DESTROY:
      // The code fields still exist here, and the codes leave nothing behind in their memory.
      ui::WipeControlText(access_);
      ui::WipeControlText(verify_);
      break;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == memo_ && introBrush_) {
        using platform::Surface;
        namespace pw = platform::win32;
        LOGBRUSH brush{};
        GetObject(introBrush_.Get(), sizeof(brush), &brush);
        SetTextColor(reinterpret_cast<HDC>(wParam), pw::SurfaceColour(Surface::IntroText, 0));
        SetBkColor(reinterpret_cast<HDC>(wParam),
                   pw::SurfaceColour(Surface::IntroBackground, brush.lbColor));
        return reinterpret_cast<LRESULT>(
            pw::SurfaceBrush(Surface::IntroBackground, introBrush_.Get()));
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

}  // namespace broker::win32
