#pragma once
// The base of the data-dictionary components: the broker link, the required-property check,
// and the error and help sections every reply may carry.

#include <string>
#include <vector>

#include "dbaccess/RpcChannel.h"
#include "dbaccess/Sections.h"

namespace dbaccess {

// Shows an error or a help item in its modal window.
class MessageWindows {
 public:
  virtual ~MessageWindows() = default;
  virtual void ShowError(const TQDErrorObj& error, bool helpVisible, const HelpObjects& help) = 0;
  virtual void ShowHelp(const TQDHelpObj& help) = 0;
};

// The program-wide windows the components display through (set once at start-up).
void SetMessageWindows(MessageWindows* windows);
MessageWindows* CurrentMessageWindows();

class TQDAccess {
 public:
  explicit TQDAccess(std::string name) : Name(std::move(name)) {}
  virtual ~TQDAccess() = default;
  TQDAccess(const TQDAccess&) = delete;
  TQDAccess& operator=(const TQDAccess&) = delete;

  std::string Name;

  // The shared broker, not owned; cleared when the broker goes.
  RpcChannel* RPCBroker() const { return broker_; }
  void SetRPCBroker(RpcChannel* broker) { broker_ = broker; }

  const ErrorObjects& ErrorList() const { return errors_; }
  const HelpObjects& HelpList() const { return help_; }
  bool HasHelp() const { return hasHelp_; }

  // Raises ENoBrokerLink without a broker; otherwise readies it for a call.
  bool CheckBroker();
  // Raises EMissingProp naming the last empty required property, in the component's order.
  bool CheckRequired();

  // Help first, then errors, wherever they stand in the reply.
  virtual void ParseMessages(const base::TStringList& results);
  virtual void ParseErrors(const base::TStringList& results, int& index);
  virtual void ParseHelp(const base::TStringList& results, int& index);
  virtual void AddError(std::unique_ptr<TQDErrorObj> error) { errors_.push_back(std::move(error)); }
  virtual void AddHelp(std::unique_ptr<TQDHelpObj> help) { help_.push_back(std::move(help)); }
  virtual void ClearHelp() { help_.clear(); }
  virtual void ClearErrors();
  // Shows each error in turn in its modal window.
  virtual void DisplayErrors();

 protected:
  struct Required {
    const std::string* value;
    const char* text;  // " File Number"
  };
  // The component's required properties, in the order they are checked.
  virtual std::vector<Required> RequiredProperties() const { return {}; }
  void EmptyErrorList() { errors_.clear(); }
  // The linked broker; only valid after CheckBroker.
  RpcChannel& Broker() { return *broker_; }
  // The frame every main operation shares: the errors of the last reply go, the broker is
  // checked and readied, the call is built (which checks the required properties) and made.
  // The reply lines stay readable until the next call.
  template <class Build>
  const base::TStringList& MakeCall(Build&& build) {
    EmptyErrorList();
    CheckBroker();
    const RpcCall call = build();
    return Broker().Call(call);
  }

 private:
  RpcChannel* broker_ = nullptr;
  ErrorObjects errors_;
  HelpObjects help_;
  bool hasHelp_ = false;
};

}  // namespace dbaccess
