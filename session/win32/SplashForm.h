#pragma once
// The splash window shown while the program starts, and its start.

#include <windows.h>

#include <memory>

#include "platform/Clock.h"
#include "session/Splash.h"
#include "ui/Window.h"

namespace session::win32 {

inline constexpr const char* kSplashClass = "TfrmKestroSplash";
inline constexpr const char* kOrganisationName = "Kestro Clinic\r\nIT Department";
inline constexpr int kSplashLabel1Id = 801;
inline constexpr int kSplashLabel2Id = 802;

class TfrmKestroSplash : public ui::Form {
 public:
  TfrmKestroSplash();
  ~TfrmKestroSplash() override;
  bool Created() const { return Handle() != nullptr; }
  HWND Label1() const { return Label1_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND Label1_ = nullptr;
  HWND Label2_ = nullptr;
  HFONT labelFont_ = nullptr;
  HFONT tmFont_ = nullptr;
};

// Takes the tick count and shows the splash without waiting. When the window cannot be made,
// the start goes on without one: the control returned then removes nothing.
std::unique_ptr<SplashControl> ShowSplash(const platform::Clock& clock);

}  // namespace session::win32
