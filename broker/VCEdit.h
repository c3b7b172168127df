#pragma once
// The change of the verify code: the dialog's OK and Help, and the operation that runs it.

#include <optional>
#include <string>
#include <string_view>

#include "base/Secret.h"

#include "broker/SignOnViews.h"

namespace broker {

class TRPCBroker;

class TVCEdit {
 public:
  explicit TVCEdit(TRPCBroker& broker) : RPCBroker(&broker) {}

  TRPCBroker* RPCBroker;

  // Runs the dialog with the old code (may be empty); true when the server took a new code.
  bool ChangeVerify(std::string_view oldCode);

  // The dialog's handlers.
  void OkClick();
  void HelpClick();
  // The new-code field was left after it had been changed.
  void NewCodeExit();

  int Mismatches() const { return mismatches_; }

 private:
  VCEditView* view_ = nullptr;
  base::SecretText oldCode_;
  int mismatches_ = 0;
  std::optional<std::string> helpText_;
};

// The class name shown for an exception (for example "EBrokerError").
std::string ExceptionClassName(const std::exception& error);

}  // namespace broker
