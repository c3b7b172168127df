#pragma once
// The broker's screen on Windows: the hourglass cursor, the application's message boxes and
// one pass of its message loop.

#include "broker/BrokerUi.h"

namespace broker::win32 {

class Win32BrokerUi : public BrokerUi {
 public:
  void SetBusyCursor(bool busy) override;
  void ProcessMessages() override;
  void ShowMessage(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
};

}  // namespace broker::win32
