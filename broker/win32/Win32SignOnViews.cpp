#include "broker/win32/Win32SignOnViews.h"

#include "broker/win32/SignOnForms.h"

namespace broker::win32 {

Win32SignOnViews::Win32SignOnViews(platform::Registry& registry, std::string signonKey,
                                   std::string brokerKey)
    : settings_(registry, std::move(signonKey), std::move(brokerKey)) {}

std::unique_ptr<SignOnWindowView> Win32SignOnViews::CreateSignOnWindow() {
  return std::make_unique<ui::Made<TfrmSignon>>(settings_);
}

std::unique_ptr<VCEditView> Win32SignOnViews::CreateVCEditDialog() {
  return std::make_unique<ui::Made<TfrmVCEdit>>();
}

std::unique_ptr<DivisionView> Win32SignOnViews::CreateDivisionWindow() {
  return std::make_unique<ui::Made<TfrmSelDiv>>();
}

void Win32SignOnViews::ShowSignOnMessage(const std::vector<std::string>& lines) {
  ui::Made<TfrmSignonMessage> window(lines);
  window.ShowModal();
}

}  // namespace broker::win32
