// Every window of QM_PELTO, the sign-on windows included, as a keyboard-only user and a screen
// reader meet it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "broker/SignOnKeys.h"
#include "session/WindowKeys.h"

namespace session {
namespace {

using platform::FormKeys;

struct Window {
  FormKeys keys;
  std::span<const char* const> menuTitles;
};

const Window kWindows[] = {
    {kMainKeys, kMainMenuTitles},
    {kAboutKeys, {}},
    {kStatusKeys, {}},
    {broker::kSignOnKeys, {}},
    {broker::kPropertiesKeys, {}},
    {broker::kDivisionKeys, {}},
    {broker::kVerifyChangeKeys, {}},
    {broker::kSignOnMessageKeys, {}},
};

bool IsField(Role role) {
  return role == Role::Edit || role == Role::PasswordEdit || role == Role::ComboBox ||
         role == Role::List;
}

const ControlEntry* Find(const FormKeys& keys, const char* name) {
  for (const ControlEntry& c : keys.controls) {
    if (name != nullptr && std::strcmp(c.name, name) == 0) return &c;
  }
  return nullptr;
}

TEST(WindowKeys, NoTwoControlsOrMenuTitlesOfAWindowShareAMnemonic) {
  for (const Window& w : kWindows) {
    EXPECT_TRUE(platform::MnemonicClashes(w.keys.controls, w.menuTitles).empty()) << w.keys.form;
  }
}

// A field is named by the label right before it in the tab order, and that label's mnemonic
// reaches it: the dialog manager moves the focus from a label to the next control.
TEST(WindowKeys, EveryFieldIsNamedAndReachedByTheLabelBeforeIt) {
  for (const Window& w : kWindows) {
    const auto& controls = w.keys.controls;
    for (size_t i = 0; i < controls.size(); ++i) {
      if (!IsField(controls[i].role)) continue;
      SCOPED_TRACE(std::string(w.keys.form) + " " + controls[i].name);
      ASSERT_GT(i, 0u);
      const ControlEntry& label = controls[i - 1];
      EXPECT_EQ(label.role, Role::Label);
      EXPECT_FALSE(label.tabStop);
      EXPECT_EQ(platform::SpokenText(label.text), controls[i].text);
      EXPECT_NE(platform::Mnemonic(label.text), 0);
      EXPECT_TRUE(controls[i].tabStop);
    }
  }
}

// Return and Escape press buttons the keyboard can also reach; a window that takes input has
// at least one control to reach, and every button says what it does.
TEST(WindowKeys, DefaultAndCancelAreReachableButtonsAndEveryButtonHasACaption) {
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.keys.form);
    for (const char* name : {w.keys.defaultButton, w.keys.cancelButton}) {
      if (name == nullptr) continue;
      const ControlEntry* button = Find(w.keys, name);
      ASSERT_NE(button, nullptr) << name;
      EXPECT_EQ(button->role, Role::Button);
      EXPECT_TRUE(button->tabStop);
    }
    for (const ControlEntry& c : w.keys.controls) {
      if (c.role == Role::Button || c.role == Role::RadioButton || c.role == Role::GroupBox) {
        EXPECT_FALSE(platform::SpokenText(c.text).empty()) << c.name;
      }
    }
  }
}

// The sign-on windows' code fields are announced as protected, never as plain edits.
TEST(WindowKeys, CodeFieldsArePasswordFields) {
  for (const FormKeys& keys : {broker::kSignOnKeys, broker::kVerifyChangeKeys}) {
    for (const ControlEntry& c : keys.controls) {
      if (std::string(c.text).find("code") != std::string::npos ||
          std::string(c.text).find("Code") != std::string::npos) {
        if (c.role != Role::Label) {
          EXPECT_EQ(c.role, Role::PasswordEdit) << c.name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace session
