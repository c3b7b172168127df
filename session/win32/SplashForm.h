#pragma once
// The splash window shown while the program starts, and its start.

#include <windows.h>

#include <memory>

#include "platform/Clock.h"
#include "platform/win32/Handles.h"
#include "session/Splash.h"
#include "session/win32/Picture.h"
#include "ui/Window.h"

namespace session::win32 {

inline constexpr const char* kSplashClass = "TfrmKestroSplash";
inline constexpr const char* kOrganisationName = "Kestro Clinic\r\nIT Department";
inline constexpr int kSplashLabel1Id = 801;
inline constexpr int kSplashLabel2Id = 802;

class TfrmKestroSplash : public ui::Form {
 public:
  TfrmKestroSplash();
  bool Created() const { return Handle() != nullptr; }
  HWND Label1() const { return Label1_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Picture picture_;
  HWND Label1_ = nullptr;
  HWND Label2_ = nullptr;
  platform::win32::OwnedFont labelFont_;
  platform::win32::OwnedFont tmFont_;
};

// Takes the tick count and shows the splash without waiting. When the window cannot be made,
// the start goes on without one: the control returned then removes nothing.
std::unique_ptr<SplashControl> ShowSplash(const platform::Clock& clock);

}  // namespace session::win32
