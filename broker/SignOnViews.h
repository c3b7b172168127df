#pragma once
// The windows the sign-on opens, as the sign-on logic sees them. Each Run shows its window
// modally and returns when the logic has closed it; the window calls the logic's handlers
// as the user acts. Codes come out in holders that wipe them, and go nowhere else.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Secret.h"

namespace broker {

class TSignOnWindow;
class TVCEdit;
class TDivisionWindow;

class SignOnWindowView {
 public:
  virtual ~SignOnWindowView() = default;
  virtual void SetServerInfo(const std::string& server, const std::string& volume,
                             const std::string& uci, const std::string& port) = 0;
  virtual void SetIntroText(const std::vector<std::string>& lines) = 0;
  virtual base::SecretText AccessCode() const = 0;
  virtual base::SecretText VerifyCode() const = 0;
  virtual void ClearCodes() = 0;
  virtual void FocusAccessCode() = 0;
  virtual void Run(TSignOnWindow& window) = 0;
  virtual void Close() = 0;
};

class VCEditView {
 public:
  virtual ~VCEditView() = default;
  // Shows the old code greyed and disabled.
  virtual void SetFixedOldCode(std::string_view code) = 0;
  virtual base::SecretText OldCode() const = 0;
  virtual base::SecretText NewCode() const = 0;
  virtual base::SecretText ConfirmCode() const = 0;
  virtual void ClearNewCode() = 0;
  virtual void ClearConfirmCode() = 0;
  virtual void FocusNewCode() = 0;
  virtual void FocusConfirmCode() = 0;
  // True when the dialog closed with OK.
  virtual bool Run(TVCEdit& edit) = 0;
  virtual void CloseOk() = 0;
};

class DivisionView {
 public:
  virtual ~DivisionView() = default;
  virtual void SetItems(const std::vector<std::string>& items) = 0;
  virtual int SelectedIndex() const = 0;  // -1 without a selection
  virtual void Run(TDivisionWindow& window) = 0;
  virtual void Close() = 0;
};

class SignOnViews {
 public:
  virtual ~SignOnViews() = default;
  virtual std::unique_ptr<SignOnWindowView> CreateSignOnWindow() = 0;
  virtual std::unique_ptr<VCEditView> CreateVCEditDialog() = 0;
  virtual std::unique_ptr<DivisionView> CreateDivisionWindow() = 0;
  // The sign-on message window with its lines, modally.
  virtual void ShowSignOnMessage(const std::vector<std::string>& lines) = 0;
};

}  // namespace broker
