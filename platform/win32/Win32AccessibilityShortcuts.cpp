#include "platform/win32/Win32AccessibilityShortcuts.h"

#include <windows.h>

namespace platform::win32 {
namespace {

// The three features keep their flags in structures of the same shape: a size, the flags, and
// (for Filter Keys) timings that a write must hand back unchanged. The "on" and "hot key" bits
// have the same values in all three.
template <typename Settings>
std::optional<Settings> Read(UINT action) {
  Settings settings{};
  settings.cbSize = sizeof(settings);
  if (!SystemParametersInfoA(action, sizeof(settings), &settings, 0)) return std::nullopt;
  return settings;
}

template <typename Settings>
std::optional<AccessFeatureState> StateOf(UINT action, DWORD onFlag, DWORD hotKeyFlag) {
  const std::optional<Settings> settings = Read<Settings>(action);
  if (!settings) return std::nullopt;
  return AccessFeatureState{(settings->dwFlags & onFlag) != 0,
                            (settings->dwFlags & hotKeyFlag) != 0};
}

template <typename Settings>
bool Switch(UINT getAction, UINT setAction, DWORD hotKeyFlag, bool on) {
  std::optional<Settings> settings = Read<Settings>(getAction);
  if (!settings) return false;
  if (on)
    settings->dwFlags |= hotKeyFlag;
  else
    settings->dwFlags &= ~hotKeyFlag;
  // No SPIF_UPDATEINIFILE: the change ends with the session, whatever becomes of this program.
  return SystemParametersInfoA(setAction, sizeof(Settings), &*settings, 0) != FALSE;
}

}  // namespace

std::optional<AccessFeatureState> Win32AccessibilityShortcuts::State(AccessFeature feature) {
  switch (feature) {
    case AccessFeature::StickyKeys:
      return StateOf<STICKYKEYS>(SPI_GETSTICKYKEYS, SKF_STICKYKEYSON, SKF_HOTKEYACTIVE);
    case AccessFeature::FilterKeys:
      return StateOf<FILTERKEYS>(SPI_GETFILTERKEYS, FKF_FILTERKEYSON, FKF_HOTKEYACTIVE);
    case AccessFeature::ToggleKeys:
      return StateOf<TOGGLEKEYS>(SPI_GETTOGGLEKEYS, TKF_TOGGLEKEYSON, TKF_HOTKEYACTIVE);
  }
  return std::nullopt;
}

bool Win32AccessibilityShortcuts::SetHotKey(AccessFeature feature, bool on) {
  switch (feature) {
    case AccessFeature::StickyKeys:
      return Switch<STICKYKEYS>(SPI_GETSTICKYKEYS, SPI_SETSTICKYKEYS, SKF_HOTKEYACTIVE, on);
    case AccessFeature::FilterKeys:
      return Switch<FILTERKEYS>(SPI_GETFILTERKEYS, SPI_SETFILTERKEYS, FKF_HOTKEYACTIVE, on);
    case AccessFeature::ToggleKeys:
      return Switch<TOGGLEKEYS>(SPI_GETTOGGLEKEYS, SPI_SETTOGGLEKEYS, TKF_HOTKEYACTIVE, on);
  }
  return false;
}

}  // namespace platform::win32
