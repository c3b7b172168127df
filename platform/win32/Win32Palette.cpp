#include "platform/win32/Win32Palette.h"

namespace platform::win32 {

namespace {

const ContrastSetting* used = nullptr;

}  // namespace

bool SystemContrastSetting::HighContrast() const {
  HIGHCONTRASTA hc{};
  hc.cbSize = sizeof(hc);
  if (!SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0)) return false;
  return (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void UseContrastSetting(const ContrastSetting* setting) {
  used = setting;
}

bool HighContrastOn() {
  static const SystemContrastSetting system;
  return (used != nullptr ? used : &system)->HighContrast();
}

COLORREF SurfaceColour(Surface surface, COLORREF own) {
  const Paint p = PaintFor(surface, HighContrastOn());
  switch (p.kind) {
    case Paint::Kind::System:
      return GetSysColor(static_cast<int>(p.slot));
    case Paint::Kind::Fixed:
      return static_cast<COLORREF>(p.rgb);
    case Paint::Kind::Own:
      break;
  }
  return own;
}

HBRUSH SurfaceBrush(Surface surface, HBRUSH own) {
  const Paint p = PaintFor(surface, HighContrastOn());
  if (p.kind == Paint::Kind::System) return GetSysColorBrush(static_cast<int>(p.slot));
  return own;
}

}  // namespace platform::win32
