#pragma once
// The sign-on windows of the broker on Windows, as Win32 forms.

#include <memory>
#include <string>

#include "broker/SignOnSettings.h"
#include "broker/SignOnViews.h"

namespace broker::win32 {

class Win32SignOnViews : public SignOnViews {
 public:
  // The settings live under signonKey; the client agent's folder is read from brokerKey.
  explicit Win32SignOnViews(platform::Registry& registry, std::string signonKey = kSignonKey,
                            std::string brokerKey = kBrokerKey);

  std::unique_ptr<SignOnWindowView> CreateSignOnWindow() override;
  std::unique_ptr<VCEditView> CreateVCEditDialog() override;
  std::unique_ptr<DivisionView> CreateDivisionWindow() override;
  void ShowSignOnMessage(const std::vector<std::string>& lines) override;

  // The process's copies of the settings.
  SignOnSettings& Settings() { return settings_; }

 private:
  SignOnSettings settings_;
};

}  // namespace broker::win32
