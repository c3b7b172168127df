#pragma once
// The broker's screen for tests: the boxes it shows are recorded, and each sign-on window
// plays a script of what the user does in it.

#include <memory>
#include <string>
#include <vector>

#include "broker/BrokerUi.h"
#include "broker/DivisionWindow.h"
#include "broker/SignOnViews.h"
#include "broker/SignOnWindow.h"
#include "broker/VCEdit.h"

namespace broker::testing {

class FakeUi : public BrokerUi {
 public:
  void SetBusyCursor(bool busy) override { this->busy = busy; }
  void ProcessMessages() override { ++pumps; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  bool busy = false;
  int pumps = 0;
  std::vector<std::string> messages;
  std::vector<std::string> warnings;
};

class FakeViews : public SignOnViews {
 public:
  // One press of OK with these codes, or of Cancel.
  struct Attempt {
    std::string access;
    std::string verify;
    bool cancel = false;
  };
  enum class Press { Ok, Help, LeaveNewCode, Cancel };
  struct ChangeStep {
    std::string newCode;
    std::string confirm;
    Press press = Press::Ok;
  };
  struct DivisionStep {
    int select = -1;
    bool cancel = false;
  };

  std::vector<Attempt> attempts;
  std::vector<ChangeStep> changeSteps;
  std::vector<DivisionStep> divisionSteps;

  // What the windows showed.
  int signOnWindowsShown = 0;
  std::vector<std::string> serverInfo;
  std::vector<std::string> intro;
  int codeClears = 0;
  int accessFocus = 0;
  std::string fixedOldCode;
  int changeDialogsShown = 0;
  std::vector<std::string> changeEvents;  // "clear new", "clear confirm", "focus new", ...
  std::vector<std::string> divisionItems;
  int divisionWindowsShown = 0;
  std::vector<std::vector<std::string>> signOnMessages;

  std::unique_ptr<SignOnWindowView> CreateSignOnWindow() override;
  std::unique_ptr<VCEditView> CreateVCEditDialog() override;
  std::unique_ptr<DivisionView> CreateDivisionWindow() override;
  void ShowSignOnMessage(const std::vector<std::string>& lines) override {
    signOnMessages.push_back(lines);
  }
};

}  // namespace broker::testing
