#include "broker/VCEdit.h"
#include "broker/CodeRows.h"

#include "base/Strings.h"
#include "broker/RPCBroker.h"

namespace broker {
namespace {

const char* const kNotChanged = "Your VERIFY code was not changed.\r";

// A code as the server wants it in a change: upper case, scrambled, with no plain copy left.
base::SecretText ScrambledUpperCase(std::string_view code) {
  const base::SecretText upper(base::UpperCase(code));
  return base::SecretText(Encrypt(upper.View()));
}

}  // namespace

std::string ExceptionClassName(const std::exception& error) {
  if (dynamic_cast<const EBrokerError*>(&error)) return "EBrokerError";
  if (dynamic_cast<const base::EListError*>(&error)) return "EListError";
  if (dynamic_cast<const base::EConvertError*>(&error)) return "EConvertError";
  if (dynamic_cast<const base::Exception*>(&error)) return "Exception";
  return "std::exception";
}

bool TVCEdit::ChangeVerify(std::string_view oldCode) {
  BrokerUi& ui = RPCBroker->Process().ports.ui;
  try {
    auto view = RPCBroker->Process().ports.views.CreateVCEditDialog();
    view_ = view.get();
    oldCode_ = base::SecretText(oldCode);
    if (!oldCode.empty()) view->SetFixedOldCode(oldCode);
    const bool ok = view->Run(*this);
    view_ = nullptr;
    oldCode_.Wipe();
    return ok;
  } catch (const std::exception& e) {
    view_ = nullptr;
    oldCode_.Wipe();
    ui.ShowWarning(ExceptionClassName(e));
    return false;
  }
}

void TVCEdit::NewCodeExit() {
  mismatches_ = 0;
}

void TVCEdit::OkClick() {
  BrokerUi& ui = RPCBroker->Process().ports.ui;
  const base::SecretText oldCode = view_->OldCode();
  const base::SecretText newCode = view_->NewCode();
  const base::SecretText confirm = view_->ConfirmCode();
  if (oldCode.View() == newCode.View()) {
    ui.ShowMessage(std::string(kNotChanged) + "The new code is the same as the current one.\r");
    view_->ClearNewCode();
    view_->ClearConfirmCode();
    view_->FocusNewCode();
    return;
  }
  if (newCode.View() != confirm.View()) {
    if (++mismatches_ > 3) {
      view_->ClearNewCode();
      view_->ClearConfirmCode();
      ui.ShowMessage(std::string(kNotChanged) + "The confirmation code does not match.\r");
      view_->FocusNewCode();
    } else {
      view_->ClearConfirmCode();
      ui.ShowMessage(std::string(kNotChanged) +
                     "The confirmation code does not match.  Try again.\r");
      view_->FocusConfirmCode();
    }
    return;
  }
  TRPCBroker& broker = *RPCBroker;
  {
    base::SecretText codes = ScrambledUpperCase(oldCode.View());
    codes.Append('^').Append(ScrambledUpperCase(newCode.View()).View());
    codes.Append('^').Append(ScrambledUpperCase(confirm.View()).View());
    broker.Param()[0].SetCode(codes);
  }
  broker.SetRemoteProcedure("ZDS CVC");
  broker.Call();
  const base::TStringList reply = broker.Results;
  if (reply[0] == "0") {
    ui.ShowMessage("Your VERIFY CODE has been changed");
    view_->CloseOk();
    return;
  }
  ui.ShowMessage(std::string(kNotChanged) + (reply.Count() >= 2 ? reply[1] : "") + "\r");
  view_->ClearNewCode();
  view_->ClearConfirmCode();
  view_->FocusNewCode();
}

void TVCEdit::HelpClick() {
  if (!helpText_) {
    TRPCBroker& broker = *RPCBroker;
    broker.SetRemoteProcedure("ZDS AV HELP");
    broker.Call();
    const std::string serverText = broker.Results.Count() > 0 ? broker.Results[0] : "";
    std::string text = "Enter a new verify code and then confirm it.\r\r" + serverText;
    if (oldCode_.Empty()) text = "Enter your current verify code first.\r\n" + text;
    helpText_ = text;
  }
  RPCBroker->Process().ports.ui.ShowMessage(*helpText_);
}

}  // namespace broker
