#pragma once
// The sign-on window's logic: the introduction text on show, the codes on OK, Cancel.

#include <memory>

#include "broker/SignOnViews.h"

namespace broker {

class TRPCBroker;

class TSignOnWindow {
 public:
  TSignOnWindow(TRPCBroker& broker, std::unique_ptr<SignOnWindowView> view);

  SignOnWindowView& View() { return *view_; }
  // Shows the window modally; true when the user signed on.
  bool ShowModal();
  void OkClick();
  void CancelClick();
  bool Successful() const { return successful_; }

 private:
  void CheckCodes();
  void Close();
  TRPCBroker& broker_;
  std::unique_ptr<SignOnWindowView> view_;
  bool successful_ = false;
};

}  // namespace broker
