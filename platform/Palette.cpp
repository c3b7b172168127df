#include "platform/Palette.h"

namespace platform {
namespace {

constexpr Paint System(SystemColour slot) {
  return Paint{Paint::Kind::System, slot, 0};
}
constexpr Paint Fixed(std::uint32_t rgb) {
  return Paint{Paint::Kind::Fixed, SystemColour::Window, rgb};
}
constexpr Paint Own() {
  return Paint{Paint::Kind::Own, SystemColour::Window, 0};
}

struct Choice {
  Surface surface;
  Paint normal;
  SystemColour highContrast;
};

// Cream is the sign-on windows' introduction colour (red 255, green 251, blue 240).
constexpr Choice kChoices[] = {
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

}  // namespace

Paint PaintFor(Surface surface, bool highContrast) {
  for (const Choice& c : kChoices) {
    if (c.surface == surface) return highContrast ? System(c.highContrast) : c.normal;
  }
  return System(SystemColour::WindowText);
}

}  // namespace platform
