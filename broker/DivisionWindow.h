#pragma once
// The division window's logic: the list of divisions, OK, Cancel and Help.

#include <memory>
#include <string>
#include <vector>

#include "broker/SignOnViews.h"

namespace broker {

class BrokerProcess;

inline constexpr const char* kDivisionHelp =
    "Select a division from the list and click OK.  A division must be selected in order to "
    "continue with your signon.  To abort process click on Cancel but signon will NOT be "
    "completed.";

class TDivisionWindow {
 public:
  TDivisionWindow(BrokerProcess& process, std::unique_ptr<DivisionView> view,
                  std::vector<std::string> items);
  // Shows the window; the chosen division (or none) is in the process afterwards.
  void ShowModal();
  void OkClick();  // also a double click
  void CancelClick();
  void HelpClick();
  const std::vector<std::string>& Items() const { return items_; }

 private:
  BrokerProcess& process_;
  std::unique_ptr<DivisionView> view_;
  std::vector<std::string> items_;
};

}  // namespace broker
