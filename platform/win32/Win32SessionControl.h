#pragma once
// Ends the Windows session: enables the shutdown privilege of the process token, then asks the
// system to log off or restart.

#include "platform/SessionControl.h"

namespace platform::win32 {

class Win32SessionControl : public SessionControl {
 public:
  bool EndSession(SessionEnd how, bool force) override;
};

}  // namespace platform::win32
