#pragma once
// Whether the user runs the system in high contrast: then our windows paint every surface in
// the system's colours (platform/Palette.h).

namespace platform {

class ContrastSetting {
 public:
  virtual ~ContrastSetting() = default;
  virtual bool HighContrast() const = 0;
};

}  // namespace platform
