#pragma once
// The application's help file and its topics. A window can switch the help file while it is
// shown; HelpFileSwitch puts the previous one back when it goes.

#include <windows.h>

#include <string>

namespace ui {

const std::string& HelpFile();
void SetHelpFile(const std::string& file);

// Opens the topic of the current help file; nothing when there is no help file.
void ShowHelpTopic(HWND owner, int topic);

class HelpFileSwitch {
 public:
  explicit HelpFileSwitch(const std::string& file) : previous_(HelpFile()) { SetHelpFile(file); }
  ~HelpFileSwitch() { SetHelpFile(previous_); }
  HelpFileSwitch(const HelpFileSwitch&) = delete;
  HelpFileSwitch& operator=(const HelpFileSwitch&) = delete;

 private:
  std::string previous_;
};

}  // namespace ui
