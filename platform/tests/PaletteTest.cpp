#include "platform/Palette.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr Paint System(SystemColour slot) {
  return Paint{Paint::Kind::System, slot, 0};
}
constexpr Paint Own() {
  return Paint{Paint::Kind::Own, SystemColour::Window, 0};
}
constexpr Paint Fixed(std::uint32_t rgb) {
  return Paint{Paint::Kind::Fixed, SystemColour::Window, rgb};
}

// Out of high contrast every surface keeps its designed look; in it, each takes the system
// colour of its kind, whatever its look was.
TEST(Palette, EachSurfaceKeepsItsLookUntilHighContrastAsksForSystemColours) {
  const struct {
    Surface surface;
    Paint normal;
    SystemColour highContrast;
  } cases[] = {
      {Surface::ListItemText, System(SystemColour::WindowText), SystemColour::WindowText},
      {Surface::ListItemBackground, System(SystemColour::Window), SystemColour::Window},
      {Surface::ItemTipText, System(SystemColour::WindowText), SystemColour::InfoText},
      {Surface::ItemTipBackground, Own(), SystemColour::InfoBackground},
      {Surface::CheckBox, Own(), SystemColour::WindowText},
      {Surface::CaptionText, Own(), SystemColour::ButtonText},
      {Surface::CaptionBackground, System(SystemColour::ButtonFace), SystemColour::ButtonFace},
      {Surface::PatientNameText, System(SystemColour::InfoText), SystemColour::WindowText},
      {Surface::PatientNameBackground, System(SystemColour::InfoBackground), SystemColour::Window},
      {Surface::LockNoticeActive, Fixed(Rgb(0, 128, 0)), SystemColour::ButtonText},
      {Surface::LockNoticeText, System(SystemColour::WindowText), SystemColour::ButtonText},
      {Surface::LockNoticeBackground, System(SystemColour::ButtonFace), SystemColour::ButtonFace},
      {Surface::IntroBackground, Own(), SystemColour::Window},
      {Surface::IntroText, System(SystemColour::WindowText), SystemColour::WindowText},
      {Surface::SplashText, Fixed(Rgb(0, 0, 0)), SystemColour::ButtonText},
      {Surface::SplashMark, Fixed(Rgb(0, 0, 128)), SystemColour::ButtonText},
      {Surface::DropArrow, Own(), SystemColour::ButtonText},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaintFor(c.surface, false), c.normal) << static_cast<int>(c.surface);
    EXPECT_EQ(PaintFor(c.surface, true), System(c.highContrast)) << static_cast<int>(c.surface);
  }
}

// A text and the background it is drawn on come from one pair of the scheme, so the user's
// contrast holds.
TEST(Palette, InHighContrastTextAndBackgroundComeFromOnePairOfTheScheme) {
  const struct {
    Surface text, background;
  } pairs[] = {
      {Surface::ItemTipText, Surface::ItemTipBackground},
      {Surface::ListItemText, Surface::ListItemBackground},
      {Surface::CaptionText, Surface::CaptionBackground},
      {Surface::PatientNameText, Surface::PatientNameBackground},
      {Surface::LockNoticeActive, Surface::LockNoticeBackground},
      {Surface::LockNoticeText, Surface::LockNoticeBackground},
      {Surface::IntroText, Surface::IntroBackground},
  };
  const auto partner = [](SystemColour background) {
    switch (background) {
      case SystemColour::Window:
        return SystemColour::WindowText;
      case SystemColour::ButtonFace:
        return SystemColour::ButtonText;
      case SystemColour::InfoBackground:
        return SystemColour::InfoText;
      case SystemColour::Highlight:
        return SystemColour::HighlightText;
      default:
        return SystemColour::GrayText;
    }
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(PaintFor(p.text, true).slot, partner(PaintFor(p.background, true).slot))
        << static_cast<int>(p.text);
  }
}

}  // namespace
}  // namespace platform
