#pragma once
// The sign-on windows as Win32 forms. Each implements the view its logic reads and writes,
// and passes the user's actions on to that logic.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "broker/DivisionWindow.h"
#include "broker/SignOnSettings.h"
#include "broker/SignOnViews.h"
#include "broker/SignOnWindow.h"
#include "broker/VCEdit.h"
#include "platform/win32/Handles.h"
#include "ui/Buttons.h"
#include "ui/Focus.h"
#include "ui/FontDialog.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "ui/Window.h"

namespace broker::win32 {

inline constexpr const char* kSignOnCaption = "KESTRO Sign-on";
inline constexpr const char* kPropertiesCaption = "Sign-on Properties";
inline constexpr const char* kMessageCaption = "Signon Message";
inline constexpr const char* kDivisionCaption = "Select Division";
inline constexpr const char* kVCEditCaption = "Change KESTRO Verify Code";
// The system-menu command of "&Properties...".
inline constexpr UINT kPropertiesCommand = 1;

// Control ids the tests look for.
inline constexpr int kAccessCodeId = 201;
inline constexpr int kVerifyCodeId = 202;
inline constexpr int kIntroMemoId = 203;
inline constexpr int kServerValueId = 210;  // then volume, UCI and port: 211, 212, 213
inline constexpr int kOldCodeId = 301;
inline constexpr int kNewCodeId = 302;
inline constexpr int kConfirmCodeId = 303;
inline constexpr int kDivisionListId = 401;
inline constexpr int kMessageMemoId = 501;

// The sign-on window: introduction text, the two code fields, OK and Cancel, server boxes.
class TfrmSignon : public ui::Form, public SignOnWindowView {
 public:
  explicit TfrmSignon(SignOnSettings& settings);

  void SetServerInfo(const std::string& server, const std::string& volume, const std::string& uci,
                     const std::string& port) override;
  void SetIntroText(const std::vector<std::string>& lines) override;
  base::SecretText AccessCode() const override;
  base::SecretText VerifyCode() const override;
  void ClearCodes() override;
  void FocusAccessCode() override;
  void Run(TSignOnWindow& window) override;
  void Close() override;

  Bounds WindowBounds() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  void ShowProperties();
  void ApplyIntroLook(const SignOnChoices& choices);

  SignOnSettings& settings_;
  TSignOnWindow* logic_ = nullptr;
  std::optional<Bounds> closing_;  // where the window was when it was closed
  ui::Panel introPanel_, lowerPanel_, strip_;
  ui::Panel boxes_[4];
  HWND memo_ = nullptr, access_ = nullptr, verify_ = nullptr, ok_ = nullptr, cancel_ = nullptr;
  HWND picture_ = nullptr, accessLabel_ = nullptr, verifyLabel_ = nullptr;
  HWND boxLabels_[4] = {}, boxValues_[4] = {};
  platform::win32::OwnedBitmap pictureBitmap_, okGlyph_;
  platform::win32::OwnedFont introFont_;
  platform::win32::OwnedBrush introBrush_;
  ui::DefaultButton default_;
  ui::FocusKeeper focus_;
};

// The properties dialog of the sign-on window.
class TfrmSignonProperties : public ui::Form {
 public:
  explicit TfrmSignonProperties(SignOnSettings& settings);
  // Loads the settings and shows them; true when closed with OK.
  bool Execute();
  SignOnChoices Choices() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Show(const SignOnChoices& choices);
  SignOnSettings& settings_;
  ui::RadioGroup position_, size_, background_;
  ui::PointFont font_;
  ui::DefaultButton default_;
  ui::FocusKeeper focus_;
};

// The message window after sign-on: the lines in a memo, Close centred below.
class TfrmSignonMessage : public ui::Form {
 public:
  explicit TfrmSignonMessage(const std::vector<std::string>& lines);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  ui::Panel memoPanel_, buttonPanel_;
  HWND memo_ = nullptr, close_ = nullptr;
  platform::win32::OwnedBrush cream_;
  ui::DefaultButton default_;
  ui::FocusKeeper focus_;
};

// The division window: a sorted list to pick one division from.
class TfrmSelDiv : public ui::Form, public DivisionView {
 public:
  TfrmSelDiv();
  void SetItems(const std::vector<std::string>& items) override;
  int SelectedIndex() const override;
  void Run(TDivisionWindow& window) override;
  void Close() override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TDivisionWindow* logic_ = nullptr;
  HWND list_ = nullptr;
  ui::DefaultButton default_;
  ui::FocusKeeper focus_;
};

// The dialog that changes the verify code.
class TfrmVCEdit : public ui::Form, public VCEditView {
 public:
  TfrmVCEdit();
  void SetFixedOldCode(std::string_view code) override;
  base::SecretText OldCode() const override;
  base::SecretText NewCode() const override;
  base::SecretText ConfirmCode() const override;
  void ClearNewCode() override;
  void ClearConfirmCode() override;
  void FocusNewCode() override;
  void FocusConfirmCode() override;
  bool Run(TVCEdit& edit) override;
  void CloseOk() override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateDefault();
  TVCEdit* logic_ = nullptr;
  HWND old_ = nullptr, new_ = nullptr, confirm_ = nullptr, ok_ = nullptr;
  bool newChanged_ = false;
  ui::DefaultButton default_;
  ui::FocusKeeper focus_;
};

}  // namespace broker::win32
