#pragma once
// The user's settings of the sign-on window, kept as strings under the sign-on key: where the
// window opens and how large, and the background and font of its introduction text. The
// process holds copies of the position, size and font values; the sign-on window and its
// properties dialog read and update them through this object.

#include <cstdint>
#include <string>

#include "broker/MachineSettings.h"
#include "platform/Registry.h"
#include "base/Dpi.h"

namespace broker {

inline constexpr int kNormalWidth = 500;
inline constexpr int kNormalHeight = 300;
// The cream background as a colour value: red 255, green 251, blue 240.
inline constexpr uint32_t kCreamColor = 15793151;

// The numbers stored for the choices.
inline constexpr int kPositionCenter = 0, kPositionCurrent = 1, kPositionRemember = 2;
inline constexpr int kSizeNormal = 0, kSizeCurrent = 1, kSizeRemember = 2;
inline constexpr int kBackCream = 0, kBackWhite = 1;

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct IntroFont {
  std::string name = "System";
  int size = 14;  // points
};

// What the properties dialog shows and edits.
struct SignOnChoices {
  int position = kPositionCenter;
  int size = kSizeNormal;
  int background = kBackCream;
  IntroFont font;
};

// A window of this size centred on a screen of that size.
Bounds Centred(int width, int height, int screenWidth, int screenHeight);

class SignOnSettings {
 public:
  explicit SignOnSettings(platform::Registry& registry, std::string signonKey = kSignonKey,
                          std::string brokerKey = kBrokerKey);

  // Reads the four values, storing the defaults of missing ones, and keeps the process copies.
  // A background or font size that is not an integer raises the conversion error.
  SignOnChoices Load();

  // Where the sign-on window opens on a screen of this size, from the loaded values. The Normal
  // size is the design's, at the display's DPI; a size the user left is kept as it was.
  Bounds InitialBounds(int screenWidth, int screenHeight, const base::Dpi& dpi = base::Dpi()) const;

  // The sign-on window closes at these bounds: "Remember" stores them.
  void WindowClosing(const Bounds& window);

  // OK in the properties dialog: stores the choices ("Current" with the window's bounds now).
  void Store(const SignOnChoices& choices, const Bounds& window);

  // The window's bounds once the stored choices are applied: Normal resets the size, Center
  // moves it to the middle of the screen.
  static Bounds Apply(const SignOnChoices& choices, const Bounds& window, int screenWidth,
                      int screenHeight, const base::Dpi& dpi = base::Dpi());

  static SignOnChoices Defaults() { return SignOnChoices{}; }

  // The client agent's help file, used while a sign-on window is shown.
  std::string HelpFile() const;

  const std::string& SignonPos() const { return pos_; }
  const std::string& SignonSiz() const { return siz_; }
  const std::string& IntroTextFont() const { return font_; }

 private:
  void Write(const std::string& name, const std::string& value);
  platform::Registry& registry_;
  std::string key_;
  std::string brokerKey_;
  std::string pos_ = "0";
  std::string siz_ = "0";
  std::string font_ = "System^14";
};

}  // namespace broker
