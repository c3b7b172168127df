#include "broker/VCEdit.h"

#include "base/Strings.h"
#include "broker/Helpers.h"
#include "broker/RPCBroker.h"

namespace broker {
namespace {

const char* const kNotChanged = "Your VERIFY code was not changed.\r";

}  // namespace

std::string ExceptionClassName(const std::exception& error) {
  if (dynamic_cast<const EBrokerError*>(&error)) return "EBrokerError";
  if (dynamic_cast<const base::EListError*>(&error)) return "EListError";
  if (dynamic_cast<const base::EConvertError*>(&error)) return "EConvertError";
  if (dynamic_cast<const base::Exception*>(&error)) return "Exception";
  return "std::exception";
}

bool TVCEdit::ChangeVerify(const std::string& oldCode) {
  BrokerUi& ui = RPCBroker->Process().ports.ui;
  try {
    auto view = RPCBroker->Process().ports.views.CreateVCEditDialog();
    view_ = view.get();
    oldCode_ = oldCode;
    if (!oldCode.empty()) view->SetFixedOldCode(oldCode);
    const bool ok = view->Run(*this);
    view_ = nullptr;
    return ok;
  } catch (const std::exception& e) {
    view_ = nullptr;
    ui.ShowWarning(ExceptionClassName(e));
    return false;
  }
}

void TVCEdit::NewCodeExit() {
  mismatches_ = 0;
}

void TVCEdit::OkClick() {
  BrokerUi& ui = RPCBroker->Process().ports.ui;
  const std::string oldCode = view_->OldCode();
  const std::string newCode = view_->NewCode();
  const std::string confirm = view_->ConfirmCode();
  if (oldCode == newCode) {
    ui.ShowMessage(std::string(kNotChanged) + "The new code is the same as the current one.\r");
    view_->ClearNewCode();
    view_->ClearConfirmCode();
    view_->FocusNewCode();
    return;
  }
  if (newCode != confirm) {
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
  broker.Param()[0].Value = Encrypt(base::UpperCase(oldCode)) + "^" +
                            Encrypt(base::UpperCase(newCode)) + "^" +
                            Encrypt(base::UpperCase(confirm));
  broker.Param()[0].Kind = pkLiteral;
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
    if (oldCode_.empty()) text = "Enter your current verify code first.\r\n" + text;
    helpText_ = text;
  }
  RPCBroker->Process().ports.ui.ShowMessage(*helpText_);
}

}  // namespace broker
