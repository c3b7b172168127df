#include "kestro/call/TerminalViews.h"

#include <iostream>

#include "base/Strings.h"
#include "broker/DivisionWindow.h"
#include "broker/SignOnWindow.h"
#include "broker/VCEdit.h"
#include "kestro/call/SecretInput.h"

namespace kestro::call {
namespace {

// Asks for a line; codes are hidden when typed at a terminal.
bool Ask(std::ostream& out, const std::string& prompt, std::string& answer, bool secret) {
  out << prompt << std::flush;
  if (secret) return ReadSecretLine(answer);
  if (!std::getline(std::cin, answer)) return false;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

class SignOnDialogue : public broker::SignOnWindowView {
 public:
  explicit SignOnDialogue(std::ostream& out) : out_(out) {}
  void SetServerInfo(const std::string& server, const std::string& volume, const std::string& uci,
                     const std::string& port) override {
    info_ = "Server: " + server + "  Volume: " + volume + "  UCI: " + uci + "  Port: " + port;
  }
  void SetIntroText(const std::vector<std::string>& lines) override {
    for (const auto& line : lines) out_ << line << "\n";
    out_ << info_ << "\n";
  }
  base::SecretText AccessCode() const override { return base::SecretText(access_); }
  base::SecretText VerifyCode() const override { return base::SecretText(verify_); }
  void ClearCodes() override {
    access_.clear();
    verify_.clear();
  }
  void FocusAccessCode() override {}
  void Close() override { open_ = false; }
  void Run(broker::TSignOnWindow& window) override {
    open_ = true;
    while (open_) {
      // The code fields take upper-case letters only.
      if (!Ask(out_, "Access code: ", access_, true) ||
          !Ask(out_, "Verify code: ", verify_, true)) {
        window.CancelClick();
        return;
      }
      access_ = base::UpperCase(access_);
      verify_ = base::UpperCase(verify_);
      window.OkClick();
    }
  }

 private:
  std::ostream& out_;
  std::string info_;
  std::string access_;
  std::string verify_;
  bool open_ = false;
};

class ChangeDialogue : public broker::VCEditView {
 public:
  explicit ChangeDialogue(std::ostream& out) : out_(out) {}
  void SetFixedOldCode(std::string_view code) override {
    old_ = code;
    fixed_ = true;
  }
  base::SecretText OldCode() const override { return base::SecretText(old_); }
  base::SecretText NewCode() const override { return base::SecretText(new_); }
  base::SecretText ConfirmCode() const override { return base::SecretText(confirm_); }
  void ClearNewCode() override { new_.clear(); }
  void ClearConfirmCode() override { confirm_.clear(); }
  void FocusNewCode() override {}
  void FocusConfirmCode() override {}
  void CloseOk() override { ok_ = true; }
  bool Run(broker::TVCEdit& edit) override {
    out_ << "Change KESTRO Verify Code\n";
    while (!ok_) {
      if (!fixed_ && !Ask(out_, "Old verify code: ", old_, true)) return false;
      if (!Ask(out_, "New verify code: ", new_, true)) return false;
      edit.NewCodeExit();
      if (!Ask(out_, "Confirm new verify code: ", confirm_, true)) return false;
      edit.OkClick();
    }
    return true;
  }

 private:
  std::ostream& out_;
  std::string old_, new_, confirm_;
  bool fixed_ = false;
  bool ok_ = false;
};

class DivisionDialogue : public broker::DivisionView {
 public:
  explicit DivisionDialogue(std::ostream& out) : out_(out) {}
  void SetItems(const std::vector<std::string>& items) override { items_ = items; }
  int SelectedIndex() const override { return selected_; }
  void Close() override { open_ = false; }
  void Run(broker::TDivisionWindow& window) override {
    open_ = true;
    while (open_) {
      for (size_t i = 0; i < items_.size(); ++i) out_ << "  " << i + 1 << ". " << items_[i] << "\n";
      std::string answer;
      if (!Ask(out_, "Division (number): ", answer, false)) {
        window.CancelClick();
        return;
      }
      int32_t n = 0;
      selected_ = base::TryStrToInt(base::Trim(answer), n) ? n - 1 : -1;
      window.OkClick();
    }
  }

 private:
  std::ostream& out_;
  std::vector<std::string> items_;
  int selected_ = -1;
  bool open_ = false;
};

}  // namespace

std::string TerminalText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void TerminalUi::ShowMessage(const std::string& text) {
  out_ << TerminalText(text) << "\n";
}

void TerminalUi::ShowWarning(const std::string& text) {
  out_ << "Warning: " << TerminalText(text) << "\n";
}

std::unique_ptr<broker::SignOnWindowView> TerminalSignOnViews::CreateSignOnWindow() {
  return std::make_unique<SignOnDialogue>(out_);
}
std::unique_ptr<broker::VCEditView> TerminalSignOnViews::CreateVCEditDialog() {
  return std::make_unique<ChangeDialogue>(out_);
}
std::unique_ptr<broker::DivisionView> TerminalSignOnViews::CreateDivisionWindow() {
  return std::make_unique<DivisionDialogue>(out_);
}
void TerminalSignOnViews::ShowSignOnMessage(const std::vector<std::string>& lines) {
  for (const auto& line : lines) out_ << line << "\n";
}

}  // namespace kestro::call
