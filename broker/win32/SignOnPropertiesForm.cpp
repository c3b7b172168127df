// The sign-on window's properties dialog: position, size, background and font of the introduction.

#include "broker/win32/SignOnForms.h"

#include "broker/SignOnKeys.h"
#include "broker/win32/FormPlacement.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Help.h"

namespace broker::win32 {
namespace {

constexpr int kHelpTopicProperties = 2;
constexpr int kHelpTopicDefaults = 4;
constexpr int kChangeFontId = 620;
constexpr int kDefaultsId = 641;
constexpr int kPositionFirstId = 601;
constexpr int kSizeFirstId = 611;
constexpr int kBackFirstId = 631;

}  // namespace

TfrmSignonProperties::TfrmSignonProperties(SignOnSettings& settings) : settings_(settings) {
  ui::Window::Params p = Centred("TfrmSignonProperties", kPropertiesCaption, 384, 244, false);
  p.parent = GetActiveWindow();
  if (!Create(p)) return;
  const HWND self = Handle();
  position_.Create(self, platform::TextOf(kPropertiesControls, "rgPosition"),
                   {"Center", "Current", "Remember"}, 8, 8, 120, 90, kPositionFirstId);
  size_.Create(self, platform::TextOf(kPropertiesControls, "rgSize"),
               {"Normal", "Current", "Remember"}, 136, 8, 120, 90, kSizeFirstId);
  ui::CreateControl("BUTTON", "Intro Text", BS_GROUPBOX, 8, 104, 248, 86, self, -1);
  ui::CreateButton(self, platform::TextOf(kPropertiesControls, "btnChangeFont"), kChangeFontId, 18,
                   126, 90, 25);
  background_.Create(self, platform::TextOf(kPropertiesControls, "rgBackground"),
                     {"Cream", "White"}, 116, 118, 132, 60, kBackFirstId, 2);
  default_.Set(ui::CreateButton(self, "OK", IDOK, 272, 12, 90, 25, true));
  ui::CreateButton(self, "Cancel", IDCANCEL, 272, 44, 90, 25);
  ui::CreateButton(self, platform::TextOf(kPropertiesControls, "btnHelp"), kHelpId, 272, 76, 90,
                   25);
  ui::CreateButton(self, "&Defaults", kDefaultsId, 272, 108, 90, 25);
  focus_.SetInitial(position_.Buttons().empty() ? nullptr : position_.Buttons()[0]);
  design_.Capture(self);
  StartLayout();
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

}  // namespace broker::win32
