#pragma once
// The keyboard and screen-reader face of QM_PELTO's own windows: each window's controls in
// tab order with their roles and names (platform/FormKeys.h).

#include "platform/FormKeys.h"

namespace session {

using platform::ControlEntry;
using platform::Role;

// The main window. Return presses the focused button only and Escape does nothing: both keys
// also confirm and close the combo boxes' lists, and must not start the hand-off or end the
// program on their way.
inline constexpr ControlEntry kMainControls[] = {
    {"LMDGraphicLabel1", Role::Text, "  Peltora-Multimedia Version", false},
    {"lblProgram", Role::Label, "Choose &program type:", false},
    {"cboProgram", Role::ComboBox, "Choose program type:", true},
    {"lblOrderedBy", Role::Label, "PEL &ordered by:", false},
    {"cboOrderedBy", Role::ComboBox, "PEL ordered by:", true},
    {"lblSelectedPatient", Role::Label, "Selected Patient:", false},
    {"lblPTName", Role::Text, "Selected Patient:", false},
    {"btnStartPELTO", Role::Button, "&Start new PEL", true},
    {"btnExitPELTO", Role::Button, "E&xit", true},
};
inline constexpr const char* kMainMenuTitles[] = {"&File", "&Help"};
inline constexpr platform::FormKeys kMainKeys{"frmQMPELTOmain", kMainControls, nullptr, nullptr};

inline constexpr ControlEntry kAboutControls[] = {
    {"lblVersion", Role::Text, "", false},
    {"OKButton", Role::Button, "OK", true},
};
inline constexpr platform::FormKeys kAboutKeys{"AboutBox", kAboutControls, "OKButton", "OKButton"};

// The progress and splash windows take no input; a screen reader reads their texts.
inline constexpr ControlEntry kStatusControls[] = {
    {"lblProgress", Role::Text, "Saving PEL-TO data to KESTRO. Please wait...", false},
    {"ProgressBar1", Role::Progress, "", false},
};
inline constexpr platform::FormKeys kStatusKeys{"frmStatus", kStatusControls, nullptr, nullptr};

}  // namespace session
