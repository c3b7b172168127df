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
  base::SecretText AccessCode() const override { return base::SecretText(access_.View()); }
  base::SecretText VerifyCode() const override { return base::SecretText(verify_.View()); }
  void ClearCodes() override {
    access_.Wipe();
    verify_.Wipe();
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
      access_ = base::SecretText(attempt.access);
      verify_ = base::SecretText(attempt.verify);
      window.OkClick();
    }
  }

 private:
  FakeViews& v_;
  // Held as the real fields hold them, so a test can watch what the logic alone leaves behind.
  base::SecretText access_;
  base::SecretText verify_;
  bool open_ = false;
};

class Dialog : public VCEditView {
 public:
  explicit Dialog(FakeViews& v) : v_(v) {}
  void SetFixedOldCode(std::string_view code) override {
    old_ = base::SecretText(code);
    v_.fixedOldCode = code;
  }
  base::SecretText OldCode() const override { return base::SecretText(old_.View()); }
  base::SecretText NewCode() const override { return base::SecretText(new_.View()); }
  base::SecretText ConfirmCode() const override { return base::SecretText(confirm_.View()); }
  void ClearNewCode() override {
    new_.Wipe();
    v_.changeEvents.push_back("clear new");
  }
  void ClearConfirmCode() override {
    confirm_.Wipe();
    v_.changeEvents.push_back("clear confirm");
  }
  void FocusNewCode() override { v_.changeEvents.push_back("focus new"); }
  void FocusConfirmCode() override { v_.changeEvents.push_back("focus confirm"); }
  void CloseOk() override { ok_ = true; }
  bool Run(TVCEdit& edit) override {
    ++v_.changeDialogsShown;
    for (const auto& step : v_.changeSteps) {
      new_ = base::SecretText(step.newCode);
      confirm_ = base::SecretText(step.confirm);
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
  base::SecretText old_, new_, confirm_;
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
