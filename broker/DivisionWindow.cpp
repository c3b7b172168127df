#include "broker/DivisionWindow.h"

#include <algorithm>

#include "base/Strings.h"
#include "broker/BrokerProcess.h"

namespace broker {

TDivisionWindow::TDivisionWindow(BrokerProcess& process, std::unique_ptr<DivisionView> view,
                                 std::vector<std::string> items)
    : process_(process), view_(std::move(view)), items_(std::move(items)) {
  std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
    return base::CompareText(a, b) < 0;
  });
}

void TDivisionWindow::ShowModal() {
  process_.chosenDivision.clear();
  view_->SetItems(items_);
  view_->Run(*this);
}

void TDivisionWindow::OkClick() {
  const int selected = view_->SelectedIndex();
  if (selected < 0 || selected >= static_cast<int>(items_.size())) {
    process_.ports.ui.ShowMessage("A Division was not selected!");
    return;
  }
  process_.chosenDivision = items_[static_cast<size_t>(selected)];
  view_->Close();
}

void TDivisionWindow::CancelClick() {
  view_->Close();
}

void TDivisionWindow::HelpClick() {
  process_.ports.ui.ShowMessage(kDivisionHelp);
}

}  // namespace broker
