#pragma once
// The three message boxes of the programs: a plain message under the application title, an
// error dialog and a warning dialog.

#include <string>

namespace ui {

enum class ModalResult { None, Ok, Cancel, Yes, No };
enum class WarningButtons { Ok, YesNo };

void ShowMessage(const std::string& text);
void ErrorDialog(const std::string& text);
ModalResult WarningDialog(const std::string& text, WarningButtons buttons = WarningButtons::Ok);

// Captions of the error and warning dialogs, so that tests can find the boxes.
inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kWarningCaption = "Warning";

}  // namespace ui
