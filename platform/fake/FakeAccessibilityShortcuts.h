#pragma once
// Accessibility shortcuts for tests: a state per feature, features that cannot be read or
// changed, and the changes made in order.

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/AccessibilityShortcuts.h"

namespace platform::fake {

class FakeAccessibilityShortcuts : public AccessibilityShortcuts {
 public:
  std::optional<AccessFeatureState> State(AccessFeature feature) override {
    if (unreadable.count(feature) > 0) return std::nullopt;
    return states[feature];
  }
  bool SetHotKey(AccessFeature feature, bool on) override {
    if (refused.count(feature) > 0) return false;
    states[feature].hotKeyOn = on;
    changes.emplace_back(feature, on);
    return true;
  }

  std::map<AccessFeature, AccessFeatureState> states;
  std::set<AccessFeature> unreadable;
  std::set<AccessFeature> refused;
  std::vector<std::pair<AccessFeature, bool>> changes;
};

}  // namespace platform::fake
