#pragma once
// What the main window's logic reads and writes on screen: the two choices, the patient's
// name, the focus, closing, and the application's minimise, terminate and message pump.

#include <string>

#include "listctrls/ComboBox.h"
#include "platform/Desktop.h"

namespace session {

class MainView {
 public:
  virtual ~MainView() = default;
  // The main window's own handle (the patient-change broadcast ignores its own).
  virtual platform::WindowId Handle() = 0;
  virtual listctrls::TKXComboBox& CboProgram() = 0;
  virtual listctrls::TKXComboBox& CboOrderedBy() = 0;
  // lblPTName.
  virtual void SetPatientName(const std::string& name) = 0;
  virtual std::string PatientNameShown() = 0;
  // Asks the window to close once the running handler has returned; the close handler runs
  // then (it sets FKeepSession) and destruction follows.
  virtual void Close() = 0;
  virtual void FocusProgram() = 0;
  virtual void FocusOrderedBy() = 0;
  // Minimises every window of the application.
  virtual void MinimizeApplication() = 0;
  // Ends the message loop; the window is destroyed as the program ends, without closing.
  virtual void TerminateApplication() = 0;
  // Lets the window messages waiting now run.
  virtual void ProcessMessages() = 0;
  // Opens or closes the main window to keyboard and mouse input; a control that had the focus
  // gets it back when the window opens again.
  virtual void SetInputEnabled(bool enabled) = 0;
};

}  // namespace session
