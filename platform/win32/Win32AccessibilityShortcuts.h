#pragma once
// The accessibility shortcuts through the system parameters, never saved to the user profile.

#include "platform/AccessibilityShortcuts.h"

namespace platform::win32 {

class Win32AccessibilityShortcuts : public AccessibilityShortcuts {
 public:
  std::optional<AccessFeatureState> State(AccessFeature feature) override;
  bool SetHotKey(AccessFeature feature, bool on) override;
};

}  // namespace platform::win32
