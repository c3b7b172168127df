#pragma once
// The system's high-contrast setting and the colours and brushes of platform::PaintFor.

#include <windows.h>

#include "platform/Contrast.h"
#include "platform/Palette.h"

namespace platform::win32 {

// The system's setting: SPI_GETHIGHCONTRAST.
class SystemContrastSetting : public ContrastSetting {
 public:
  bool HighContrast() const override;
};

// The setting our windows paint by: the system's, or the one given here (null gives the
// system's back). The windows read it at every paint, so a change shows at the next one.
void UseContrastSetting(const ContrastSetting* setting);
bool HighContrastOn();

// The colour `surface` is painted with now; `own` when it keeps its own look.
COLORREF SurfaceColour(Surface surface, COLORREF own);
// The brush `surface` is filled with now; `own` when it keeps its own look or a fixed colour
// (the caller holds that brush).
HBRUSH SurfaceBrush(Surface surface, HBRUSH own);

}  // namespace platform::win32
