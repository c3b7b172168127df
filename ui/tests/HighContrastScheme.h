#pragma once
// For window tests of the high-contrast looks: a high-contrast scheme of the session's system
// colours while a test runs, and the contrast setting our windows paint by switched by hand
// (Wine reports high contrast as off and refuses to switch it on). Both are given back at the
// end. Tests using it run alone: the colours are the whole session's.

#include <windows.h>

#include <iterator>
#include <set>

#include "platform/fake/FakeContrastSetting.h"
#include "platform/win32/Win32Palette.h"

namespace ui::testing {

class HighContrastScheme {
 public:
  HighContrastScheme() {
    // Light text on black, as the system's own high-contrast schemes; every slot distinct
    // from the usual grey face colours.
    const COLORREF scheme[] = {RGB(0, 0, 0),     RGB(255, 255, 0), RGB(0, 0, 96),
                               RGB(0, 255, 255), RGB(0, 0, 0),     RGB(255, 255, 255),
                               RGB(128, 0, 128), RGB(0, 128, 0),   RGB(64, 0, 64),
                               RGB(0, 64, 0),    RGB(0, 255, 0),   RGB(0, 0, 0)};
    for (size_t i = 0; i < std::size(kSlots); ++i) saved_[i] = GetSysColor(kSlots[i]);
    SetSysColors(static_cast<int>(std::size(kSlots)), kSlots, scheme);
    platform::win32::UseContrastSetting(&setting);
  }
  ~HighContrastScheme() {
    platform::win32::UseContrastSetting(nullptr);
    SetSysColors(static_cast<int>(std::size(kSlots)), kSlots, saved_);
  }
  HighContrastScheme(const HighContrastScheme&) = delete;
  HighContrastScheme& operator=(const HighContrastScheme&) = delete;

  bool InScheme(COLORREF c) const {
    for (int slot : kSlots) {
      if (GetSysColor(slot) == c) return true;
    }
    return false;
  }

  // On: our windows paint as in high contrast.
  platform::fake::FakeContrastSetting setting;

 private:
  static constexpr int kSlots[] = {COLOR_WINDOW,    COLOR_WINDOWTEXT,   COLOR_INFOBK,
                                   COLOR_INFOTEXT,  COLOR_BTNFACE,      COLOR_BTNTEXT,
                                   COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW,
                                   COLOR_3DLIGHT,   COLOR_HIGHLIGHT,    COLOR_HIGHLIGHTTEXT};
  COLORREF saved_[std::size(kSlots)];
};

// The colours of the pixels of window's client rectangle r, once the window has painted.
inline std::set<COLORREF> Pixels(HWND window, RECT r) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  std::set<COLORREF> seen;
  const HDC dc = GetDC(window);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) seen.insert(GetPixel(dc, x, y));
  }
  ReleaseDC(window, dc);
  return seen;
}

}  // namespace ui::testing
