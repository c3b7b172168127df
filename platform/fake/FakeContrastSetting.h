#pragma once
// A high-contrast setting a test switches by hand.

#include "platform/Contrast.h"

namespace platform::fake {

class FakeContrastSetting : public ContrastSetting {
 public:
  bool HighContrast() const override { return on; }
  bool on = false;
};

}  // namespace platform::fake
