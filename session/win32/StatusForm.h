#pragma once
// The progress window "Processing...": a line of text over a bar.

#include <windows.h>

#include <memory>

#include "platform/win32/Handles.h"
#include "session/StatusView.h"
#include "ui/Window.h"

namespace session::win32 {

inline constexpr const char* kStatusCaption = "Processing...";
inline constexpr int kProgressLabelId = 701;
inline constexpr int kProgressBarId = 702;

class TfrmStatus : public ui::Form, public StatusView {
 public:
  // Shown at once, owned by owner (may be null), above every other window when stayOnTop.
  TfrmStatus(HWND owner, bool stayOnTop);

  void SetText(const std::string& text) override;
  void SetBarVisible(bool visible) override;
  void SetBarRange(int minimum, int maximum, int step) override;
  void SetBarPosition(int position) override;
  void Show() override;
  void BringToFront() override;
  void Repaint() override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND lblProgress_ = nullptr;
  HWND ProgressBar1_ = nullptr;
  platform::win32::OwnedFont font_;
};

// Progress windows owned by the main window.
class Win32StatusWindows : public StatusWindows {
 public:
  explicit Win32StatusWindows(HWND owner = nullptr) : owner_(owner) {}
  void SetOwner(HWND owner) { owner_ = owner; }
  std::unique_ptr<StatusView> CreateStatus(bool stayOnTop) override;

 private:
  HWND owner_;
};

}  // namespace session::win32
