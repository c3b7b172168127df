#pragma once
// The sign-on windows and message boxes as a terminal dialogue: prompts and messages go to
// the error stream, codes are read without echo from a terminal or as lines from standard
// input; the end of input cancels.

#include <iosfwd>

#include "broker/BrokerUi.h"
#include "broker/SignOnViews.h"

namespace kestro::call {

class TerminalUi : public broker::BrokerUi {
 public:
  explicit TerminalUi(std::ostream& out) : out_(out) {}
  void SetBusyCursor(bool) override {}
  void ProcessMessages() override {}
  void ShowMessage(const std::string& text) override;
  void ShowWarning(const std::string& text) override;

 private:
  std::ostream& out_;
};

class TerminalSignOnViews : public broker::SignOnViews {
 public:
  explicit TerminalSignOnViews(std::ostream& out) : out_(out) {}
  std::unique_ptr<broker::SignOnWindowView> CreateSignOnWindow() override;
  std::unique_ptr<broker::VCEditView> CreateVCEditDialog() override;
  std::unique_ptr<broker::DivisionView> CreateDivisionWindow() override;
  void ShowSignOnMessage(const std::vector<std::string>& lines) override;

 private:
  std::ostream& out_;
};

// A message box text as terminal lines: carriage returns become line breaks.
std::string TerminalText(const std::string& text);

}  // namespace kestro::call
