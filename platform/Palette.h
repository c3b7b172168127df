#pragma once
// The colours our windows paint with. Each painted surface has its own look (a fixed colour, a
// picture, an embossed text); when the user runs Windows in high contrast every surface takes the
// system colour of its kind instead, so that the user's scheme decides what is seen.

#include <cstdint>

namespace platform {

// The system's colour slots we paint with (the values of the platform's COLOR_ constants).
enum class SystemColour : int {
  Window = 5,
  WindowText = 8,
  Highlight = 13,
  HighlightText = 14,
  ButtonFace = 15,
  ButtonShadow = 16,
  GrayText = 17,
  ButtonText = 18,
  ButtonHighlight = 20,
  InfoText = 23,
  InfoBackground = 24,
};

// The surfaces our own code paints.
enum class Surface {
  ListItemText,  // owner-drawn list item, not selected
  ListItemBackground,
  ItemTipText,        // the item tip of an item that is not selected
  ItemTipBackground,  // the list's own tip colour
  CheckBox,           // the check box of a list item
  CaptionText,        // the sunken caption strip of the main window
  CaptionBackground,
  PatientNameText,  // the selected patient's name
  PatientNameBackground,
  LockNoticeActive,  // "ACTIVE" on the lock-down window
  LockNoticeText,    // "Security Module: "
  LockNoticeBackground,
  IntroBackground,  // the sign-on introduction and message texts
  IntroText,
  SplashText,  // the organisation's name on the splash
  SplashMark,  // its small "TM"
  DropArrow,   // the arrow of a combo box's drop button
};

struct Paint {
  enum class Kind {
    System,  // the system colour `slot`
    Fixed,   // the colour `rgb` (0x00BBGGRR, as the platform's colour values)
    Own,     // the surface's own look: its picture, its embossed text, a colour the caller holds
  };
  Kind kind;
  SystemColour slot;
  std::uint32_t rgb;

  bool operator==(const Paint&) const = default;
};

// How `surface` is painted; `highContrast` is the system's high-contrast setting.
Paint PaintFor(Surface surface, bool highContrast);

// The colour value of an rgb triple, as Paint::rgb holds it.
constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16;
}

}  // namespace platform
