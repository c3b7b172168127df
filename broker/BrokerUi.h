#pragma once
// What the broker shows while it works: the hourglass, the plain message and warning boxes,
// and one pass of the message loop. The programs hand it their windowing layer; tests a fake.

#include <string>

namespace broker {

class BrokerUi {
 public:
  virtual ~BrokerUi() = default;
  virtual void SetBusyCursor(bool busy) = 0;
  virtual void ProcessMessages() = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void ShowWarning(const std::string& text) = 0;
};

// For programs without a screen: nothing is shown.
class QuietBrokerUi : public BrokerUi {
 public:
  void SetBusyCursor(bool) override {}
  void ProcessMessages() override {}
  void ShowMessage(const std::string&) override {}
  void ShowWarning(const std::string&) override {}
};

}  // namespace broker
