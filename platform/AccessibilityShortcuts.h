#pragma once
// Port: the keyboard shortcuts of the accessibility features (Shift pressed five times for
// Sticky Keys, right Shift held for Filter Keys, Num Lock held for Toggle Keys). Changes made
// through it last for this Windows session only; the user's saved settings are never touched.

#include <optional>

namespace platform {

enum class AccessFeature { StickyKeys, FilterKeys, ToggleKeys };

struct AccessFeatureState {
  bool featureOn = false;  // the feature itself is switched on
  bool hotKeyOn = false;   // its keyboard shortcut is active
  bool operator==(const AccessFeatureState&) const = default;
};

class AccessibilityShortcuts {
 public:
  virtual ~AccessibilityShortcuts() = default;
  // Nothing when the system would not tell.
  virtual std::optional<AccessFeatureState> State(AccessFeature feature) = 0;
  // Switches the feature's shortcut on or off for this session, leaving every other setting of
  // the feature as it is; false when the system refused.
  virtual bool SetHotKey(AccessFeature feature, bool on) = 0;
};

}  // namespace platform
