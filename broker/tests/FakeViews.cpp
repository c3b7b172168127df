#include "broker/tests/FakeViews.h"

namespace broker::testing {
namespace {

class Window : public SignOnWindowView {
 public:
  explicit Window(FakeViews& v) : v_(v) {}
  void SetServerInfo(const std::string& server, const std::string& volume, const std::string& uci,
                     const std::string& port) override {
    v_.serverInfo = {server, volume, uci, port};
  }
  void SetIntroText(const std::vector<std::string>& lines) override { v_.intro = lines; }
  std::string AccessCode() const override { return access_; }
  std::string VerifyCode() const override { return verify_; }
  void ClearCodes() override {
    access_.clear();
    verify_.clear();
    ++v_.codeClears;
  }
  void FocusAccessCode() override { ++v_.accessFocus; }
  void Close() override { open_ = false; }
  void Run(TSignOnWindow& window) override {
    ++v_.signOnWindowsShown;
    open_ = true;
    size_t next = 0;
    while (open_) {
      if (next >= v_.attempts.size()) {
        window.CancelClick();
        break;
      }
      const auto& attempt = v_.attempts[next++];
      if (attempt.cancel) {
        window.CancelClick();
        continue;
      }
      access_ = attempt.access;
      verify_ = attempt.verify;
      window.OkClick();
    }
  }

 private:
  FakeViews& v_;
  std::string access_;
  std::string verify_;
  bool open_ = false;
};

class Dialog : public VCEditView {
 public:
  explicit Dialog(FakeViews& v) : v_(v) {}
  void SetFixedOldCode(const std::string& code) override {
    old_ = code;
    v_.fixedOldCode = code;
  }
  std::string OldCode() const override { return old_; }
  std::string NewCode() const override { return new_; }
  std::string ConfirmCode() const override { return confirm_; }
  void ClearNewCode() override {
    new_.clear();
    v_.changeEvents.push_back("clear new");
  }
  void ClearConfirmCode() override {
    confirm_.clear();
    v_.changeEvents.push_back("clear confirm");
  }
  void FocusNewCode() override { v_.changeEvents.push_back("focus new"); }
  void FocusConfirmCode() override { v_.changeEvents.push_back("focus confirm"); }
  void CloseOk() override { ok_ = true; }
  bool Run(TVCEdit& edit) override {
    ++v_.changeDialogsShown;
    for (const auto& step : v_.changeSteps) {
      new_ = step.newCode;
      confirm_ = step.confirm;
      switch (step.press) {
        case FakeViews::Press::Ok:
          edit.OkClick();
          break;
        case FakeViews::Press::Help:
          edit.HelpClick();
          break;
        case FakeViews::Press::LeaveNewCode:
          edit.NewCodeExit();
          break;
        case FakeViews::Press::Cancel:
          return false;
      }
      if (ok_) return true;
    }
    return false;
  }

 private:
  FakeViews& v_;
  std::string old_, new_, confirm_;
  bool ok_ = false;
};

class Divisions : public DivisionView {
 public:
  explicit Divisions(FakeViews& v) : v_(v) {}
  void SetItems(const std::vector<std::string>& items) override { v_.divisionItems = items; }
  int SelectedIndex() const override { return selected_; }
  void Close() override { open_ = false; }
  void Run(TDivisionWindow& window) override {
    ++v_.divisionWindowsShown;
    open_ = true;
    for (const auto& step : v_.divisionSteps) {
      if (!open_) break;
      selected_ = step.select;
      if (step.cancel) {
        window.CancelClick();
      } else {
        window.OkClick();
      }
    }
    if (open_) window.CancelClick();
  }

 private:
  FakeViews& v_;
  int selected_ = -1;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<SignOnWindowView> FakeViews::CreateSignOnWindow() {
  return std::make_unique<Window>(*this);
}
std::unique_ptr<VCEditView> FakeViews::CreateVCEditDialog() {
  return std::make_unique<Dialog>(*this);
}
std::unique_ptr<DivisionView> FakeViews::CreateDivisionWindow() {
  return std::make_unique<Divisions>(*this);
}

}  // namespace broker::testing
