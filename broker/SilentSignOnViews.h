#pragma once
// Sign-on windows for programs without a screen: every window is cancelled at once, so only
// a connection the server lets sign on silently completes.

#include "broker/DivisionWindow.h"
#include "broker/SignOnViews.h"
#include "broker/SignOnWindow.h"
#include "broker/VCEdit.h"

namespace broker {

class SilentSignOnViews : public SignOnViews {
 public:
  std::unique_ptr<SignOnWindowView> CreateSignOnWindow() override {
    return std::make_unique<Window>();
  }
  std::unique_ptr<VCEditView> CreateVCEditDialog() override { return std::make_unique<Dialog>(); }
  std::unique_ptr<DivisionView> CreateDivisionWindow() override {
    return std::make_unique<Divisions>();
  }
  void ShowSignOnMessage(const std::vector<std::string>&) override {}

 private:
  struct Window : SignOnWindowView {
    void SetServerInfo(const std::string&, const std::string&, const std::string&,
                       const std::string&) override {}
    void SetIntroText(const std::vector<std::string>&) override {}
    base::SecretText AccessCode() const override { return {}; }
    base::SecretText VerifyCode() const override { return {}; }
    void ClearCodes() override {}
    void FocusAccessCode() override {}
    void Run(TSignOnWindow& window) override { window.CancelClick(); }
    void Close() override {}
  };
  struct Dialog : VCEditView {
    void SetFixedOldCode(std::string_view) override {}
    base::SecretText OldCode() const override { return {}; }
    base::SecretText NewCode() const override { return {}; }
    base::SecretText ConfirmCode() const override { return {}; }
    void ClearNewCode() override {}
    void ClearConfirmCode() override {}
    void FocusNewCode() override {}
    void FocusConfirmCode() override {}
    bool Run(TVCEdit&) override { return false; }
    void CloseOk() override {}
  };
  struct Divisions : DivisionView {
    void SetItems(const std::vector<std::string>&) override {}
    int SelectedIndex() const override { return -1; }
    void Run(TDivisionWindow& window) override { window.CancelClick(); }
    void Close() override {}
  };
};

}  // namespace broker
