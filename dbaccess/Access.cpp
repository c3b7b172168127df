#include "dbaccess/Access.h"

#include "dbaccess/Exceptions.h"

namespace dbaccess {
namespace {

MessageWindows*& Windows() {
  static MessageWindows* windows = nullptr;
  return windows;
}

}  // namespace

void SetMessageWindows(MessageWindows* windows) {
  Windows() = windows;
}
MessageWindows* CurrentMessageWindows() {
  return Windows();
}

bool TQDAccess::CheckBroker() {
  if (broker_ == nullptr) {
    throw ENoBrokerLink("\"" + Name + "\" is not associated with a Broker link.\r\n" +
                        "Please contact developer for assistance");
  }
  broker_->PrepareForCall();
  return true;
}

bool TQDAccess::CheckRequired() {
  const char* missing = nullptr;
  for (const Required& r : RequiredProperties()) {
    if (r.value->empty()) missing = r.text;
  }
  if (missing != nullptr) throw EMissingProp(Name + missing + " is not initialized");
  return true;
}

void TQDAccess::ParseMessages(const base::TStringList& results) {
  int i = FindLine(results, kBeginHelp);
  if (i >= 0) ParseHelp(results, i);
  int j = FindLine(results, kBeginErrors);
  if (j >= 0) ParseErrors(results, j);
}

void TQDAccess::ParseErrors(const base::TStringList& results, int& index) {
  ErrorObjects read;
  ParseErrorSection(results, index, read);
  for (auto& e : read) AddError(std::move(e));
}

void TQDAccess::ParseHelp(const base::TStringList& results, int& index) {
  HelpObjects read;
  ParseHelpSection(results, index, read);
  for (auto& h : read) AddHelp(std::move(h));
  hasHelp_ = true;
}

void TQDAccess::ClearErrors() {
  errors_.clear();
  ClearHelp();
}

void TQDAccess::DisplayErrors() {
  MessageWindows* windows = CurrentMessageWindows();
  if (windows == nullptr) return;
  for (const auto& error : errors_) windows->ShowError(*error, hasHelp_, help_);
}

}  // namespace dbaccess
