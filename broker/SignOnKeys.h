#pragma once
// The keyboard and screen-reader face of the sign-on windows: each window's controls in tab
// order with their roles and names (platform/FormKeys.h).

#include "platform/FormKeys.h"

namespace broker {

using platform::ControlEntry;
using platform::Role;

inline constexpr ControlEntry kSignOnControls[] = {
    {"memo", Role::Memo, "", true},
    {"lblAccessCode", Role::Label, "&Access Code:", false},
    {"txtAccessCode", Role::PasswordEdit, "Access Code:", true},
    {"lblVerifyCode", Role::Label, "&Verify Code:", false},
    {"txtVerifyCode", Role::PasswordEdit, "Verify Code:", true},
    {"btnOk", Role::Button, "&OK", true},
    {"btnCancel", Role::Button, "&Cancel", true},
    {"lblServer", Role::Label, "Server:", false},
    {"lblVolume", Role::Label, "Volume:", false},
    {"lblUCI", Role::Label, "UCI:", false},
    {"lblPort", Role::Label, "Port:", false},
};
inline constexpr platform::FormKeys kSignOnKeys{"frmSignon", kSignOnControls, "btnOk", "btnCancel"};

inline constexpr ControlEntry kPropertiesControls[] = {
    {"rgPosition", Role::GroupBox, "Window &Position", false},
    {"rgPositionCenter", Role::RadioButton, "Center", true},
    {"rgSize", Role::GroupBox, "Window &Size", false},
    {"rgSizeNormal", Role::RadioButton, "Normal", true},
    {"grpIntroText", Role::GroupBox, "Intro Text", false},
    {"btnChangeFont", Role::Button, "Change &Font", true},
    {"rgBackground", Role::GroupBox, "&Background Color", false},
    {"rgBackgroundCream", Role::RadioButton, "Cream", true},
    {"btnOk", Role::Button, "OK", true},
    {"btnCancel", Role::Button, "Cancel", true},
    {"btnHelp", Role::Button, "&Help", true},
    {"btnDefaults", Role::Button, "&Defaults", true},
};
inline constexpr platform::FormKeys kPropertiesKeys{"frmSignonProperties", kPropertiesControls,
                                                    "btnOk", "btnCancel"};

inline constexpr ControlEntry kDivisionControls[] = {
    {"lblDivision", Role::Label, "Must Select &Division To Continue Signon!", false},
    {"lstDivision", Role::List, "Must Select Division To Continue Signon!", true},
    {"btnOk", Role::Button, "&OK", true},
    {"btnCancel", Role::Button, "&Cancel", true},
    {"btnHelp", Role::Button, "&Help", true},
};
inline constexpr platform::FormKeys kDivisionKeys{"frmSelDiv", kDivisionControls, "btnOk",
                                                  "btnCancel"};

inline constexpr ControlEntry kVerifyChangeControls[] = {
    {"lblOldCode", Role::Label, "&Old verify code:", false},
    {"txtOldCode", Role::PasswordEdit, "Old verify code:", true},
    {"lblNewCode", Role::Label, "&New verify code:", false},
    {"txtNewCode", Role::PasswordEdit, "New verify code:", true},
    {"lblConfirmCode", Role::Label, "Con&firm new verify code:", false},
    {"txtConfirmCode", Role::PasswordEdit, "Confirm new verify code:", true},
    {"btnOk", Role::Button, "OK", true},
    {"btnCancel", Role::Button, "Cancel", true},
    {"btnHelp", Role::Button, "&Help", true},
};
inline constexpr platform::FormKeys kVerifyChangeKeys{"frmVCEdit", kVerifyChangeControls, "btnOk",
                                                      "btnCancel"};

inline constexpr ControlEntry kSignOnMessageControls[] = {
    {"memo", Role::Memo, "", true},
    {"btnClose", Role::Button, "&Close", true},
};
inline constexpr platform::FormKeys kSignOnMessageKeys{"frmSignonMessage", kSignOnMessageControls,
                                                       "btnClose", "btnClose"};

}  // namespace broker
