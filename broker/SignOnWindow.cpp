#include "broker/SignOnWindow.h"
#include "broker/CodeRows.h"

#include "base/Strings.h"
#include "broker/RPCBroker.h"
#include "broker/VCEdit.h"

namespace broker {

TSignOnWindow::TSignOnWindow(TRPCBroker& broker, std::unique_ptr<SignOnWindowView> view)
    : broker_(broker), view_(std::move(view)) {}

bool TSignOnWindow::ShowModal() {
  broker_.SetRemoteProcedure("ZDS INTRO MSG");
  base::TStringList intro;
  broker_.CallIntoList(intro);
  view_->SetIntroText(intro.ToVector());
  view_->Run(*this);
  return successful_;
}

void TSignOnWindow::Close() {
  view_->Close();
}

void TSignOnWindow::CancelClick() {
  Close();
}

void TSignOnWindow::OkClick() {
  try {
    CheckCodes();
  } catch (...) {
    // Whatever goes wrong ends the window as Cancel would; a success mark stays.
    Close();
  }
}

void TSignOnWindow::CheckCodes() {
  successful_ = false;
  // The codes stay in wiping holders; the parameter's value is wiped when the call clears it.
  const base::SecretText verify = view_->VerifyCode();
  {
    base::SecretText codes = view_->AccessCode();
    codes.Append(';').Append(verify.View());
    broker_.Param()[0].SetCode(base::SecretText(Encrypt(codes.View())));
  }
  broker_.SetRemoteProcedure("ZDS AV CODE");
  broker_.Call();
  const base::TStringList reply = broker_.Results;
  BrokerUi& ui = broker_.Process().ports.ui;

  if (reply[1] == "1") {  // refused outright
    ui.ShowMessage(reply[3]);
    Close();
    return;
  }
  if (reply[2] == "1") {  // the verify code has to be changed first
    ui.ShowWarning("You must change your VERIFY CODE at this time.");
    TVCEdit change(broker_);
    if (change.ChangeVerify(verify.View())) successful_ = true;
    Close();
    return;
  }
  if (reply[0] == "0") {  // not accepted: another try
    view_->ClearCodes();
    ui.ShowWarning(reply[3]);
    view_->FocusAccessCode();
    return;
  }
  successful_ = true;
  if (reply[5] != "0") {
    const int count = base::StrToInt(reply[5]);
    std::vector<std::string> lines;
    for (int i = 6; i <= 5 + count; ++i) lines.push_back(reply[i]);
    broker_.Process().ports.views.ShowSignOnMessage(lines);
  }
  Close();
}

}  // namespace broker
