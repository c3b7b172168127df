#pragma once
// frmQMPELTOmain: the main window "PEL-TO Kestro Interface" with its caption strip, the two
// choices in pnlSelectProgram, the selected patient, the start and exit buttons and the menu.
// Everything it does is TfrmQMPELTOmain's.

#include <memory>
#include <string>
#include <vector>

#include "listctrls/win32/ComboBoxWin32.h"
#include "session/QMPELTOMain.h"
#include "session/win32/CaptionLabel.h"
#include "ui/Buttons.h"
#include "ui/Panel.h"
#include "ui/Window.h"

namespace session::win32 {

inline constexpr const char* kMainCaption = "PEL-TO Kestro Interface";
inline constexpr const char* kMainClass = "TfrmQMPELTOmain";
inline constexpr int kClientWidth = 544;
inline constexpr int kClientHeight = 200;

// Control and menu identifiers.
enum : int {
  idStartPELTO = 101,
  idExitPELTO = 102,
  idProgram = 103,
  idOrderedBy = 104,
  idPTName = 105,
  idMnuExit = 201,
  idMnuContents = 202,
  idMnuAbout = 203,
};

class MainForm : public ui::Form, public MainView {
 public:
  MainForm(TDM1& dm, MainPorts ports);

  // Creates the window hidden, with its controls, and runs the creation handler; false when
  // the window could not be made or the start was refused.
  bool CreateForm(const std::vector<std::string>& arguments);
  // Shows the window and runs the show sequence the first time.
  void ShowForm(int showCommand);
  // The menu item "&About..."; the about window belongs to the small windows.
  std::function<void()> OnAbout;

  TfrmQMPELTOmain& Logic() { return logic_; }
  listctrls::win32::TKXComboBoxWnd& ProgramBox() { return *cboProgram_; }
  listctrls::win32::TKXComboBoxWnd& OrderedByBox() { return *cboOrderedBy_; }

  // MainView
  platform::WindowId Handle() override;
  listctrls::TKXComboBox& CboProgram() override { return cboProgram_->Model(); }
  listctrls::TKXComboBox& CboOrderedBy() override { return cboOrderedBy_->Model(); }
  void SetPatientName(const std::string& name) override;
  std::string PatientNameShown() override;
  void Close() override;
  void FocusProgram() override;
  void FocusOrderedBy() override;
  void MinimizeApplication() override;
  void TerminateApplication() override;
  void ProcessMessages() override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateControls();
  HMENU CreateMainMenu();
  bool Command(int id);

  TfrmQMPELTOmain logic_;
  CaptionLabel LMDGraphicLabel1_;
  ui::Panel pnlSelectProgram_;
  std::unique_ptr<listctrls::win32::TKXComboBoxWnd> cboProgram_, cboOrderedBy_;
  HWND lblProgram_ = nullptr, lblOrderedBy_ = nullptr;
  HWND lblSelectedPatient_ = nullptr, lblPTName_ = nullptr;
  HWND btnStartPELTO_ = nullptr, btnExitPELTO_ = nullptr;
  ui::DefaultButton defaultButton_;
  bool shown_ = false;
};

}  // namespace session::win32
