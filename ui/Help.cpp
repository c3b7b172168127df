#include "ui/Help.h"

namespace ui {
namespace {

std::string& CurrentHelpFile() {
  static std::string file;
  return file;
}

}  // namespace

const std::string& HelpFile() {
  return CurrentHelpFile();
}

void SetHelpFile(const std::string& file) {
  CurrentHelpFile() = file;
}

void ShowHelpTopic(HWND owner, int topic) {
  if (CurrentHelpFile().empty()) return;
  WinHelpA(owner, CurrentHelpFile().c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(topic));
}

}  // namespace ui
