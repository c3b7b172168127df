#include "broker/SignOnSettings.h"
#include "base/Piece.h"
#include "broker/RegistryStrings.h"

#include <optional>

#include "base/Strings.h"

namespace broker {
namespace {

using platform::RootKey;

std::optional<int> PieceAsInt(const std::string& value, int index) {
  int32_t number = 0;
  if (!base::TryStrToInt(base::Piece(value, base::kPieceDelimiter, index), number))
    return std::nullopt;
  return number;
}

// The choice in piece 1, or the default's when that is not a number.
int Choice(const std::string& value) {
  return PieceAsInt(value, 1).value_or(0);
}

}  // namespace

Bounds Centred(int width, int height, int screenWidth, int screenHeight) {
  return Bounds{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

SignOnSettings::SignOnSettings(platform::Registry& registry, std::string signonKey,
                               std::string brokerKey)
    : registry_(registry), key_(std::move(signonKey)), brokerKey_(std::move(brokerKey)) {}

SignOnChoices SignOnSettings::Load() {
  pos_ = ReadMachineSetting(registry_, key_, kSignonPositionSetting);
  siz_ = ReadMachineSetting(registry_, key_, kSignonSizeSetting);
  const std::string back = ReadMachineSetting(registry_, key_, kIntroBackgroundSetting);
  font_ = ReadMachineSetting(registry_, key_, kIntroFontSetting);
  SignOnChoices choices;
  choices.position = Choice(pos_);
  choices.size = Choice(siz_);
  choices.background = base::StrToInt(back);
  choices.font.name = base::Piece(font_, base::kPieceDelimiter, 1);
  choices.font.size = base::StrToInt(base::Piece(font_, base::kPieceDelimiter, 2));
  return choices;
}

Bounds SignOnSettings::InitialBounds(int screenWidth, int screenHeight, const base::Dpi& dpi) const {
  int width = dpi(kNormalWidth);
  int height = dpi(kNormalHeight);
  if (Choice(siz_) != kSizeNormal) {
    const auto w = PieceAsInt(siz_, 2);
    const auto h = PieceAsInt(siz_, 3);
    if (w && h) {
      width = *w;
      height = *h;
    }
  }
  Bounds bounds = Centred(width, height, screenWidth, screenHeight);
  if (Choice(pos_) != kPositionCenter) {
    const auto top = PieceAsInt(pos_, 2);
    const auto left = PieceAsInt(pos_, 3);
    if (top && left) {
      bounds.top = *top;
      bounds.left = *left;
    }
  }
  return bounds;
}

void SignOnSettings::WindowClosing(const Bounds& window) {
  if (base::Piece(siz_, base::kPieceDelimiter, 1) == "2") {
    siz_ = "2^" + std::to_string(window.width) + "^" + std::to_string(window.height);
    Write(kSignonSizeSetting.name, siz_);
  }
  if (base::Piece(pos_, base::kPieceDelimiter, 1) == "2") {
    pos_ = "2^" + std::to_string(window.top) + "^" + std::to_string(window.left);
    Write(kSignonPositionSetting.name, pos_);
  }
}

void SignOnSettings::Store(const SignOnChoices& choices, const Bounds& window) {
  pos_ = choices.position == kPositionCurrent
             ? "1^" + std::to_string(window.top) + "^" + std::to_string(window.left)
             : std::to_string(choices.position);
  Write(kSignonPositionSetting.name, pos_);
  siz_ = choices.size == kSizeCurrent
             ? "1^" + std::to_string(window.width) + "^" + std::to_string(window.height)
             : std::to_string(choices.size);
  Write(kSignonSizeSetting.name, siz_);
  Write(kIntroBackgroundSetting.name, std::to_string(choices.background));
  font_ = choices.font.name + "^" + std::to_string(choices.font.size);
  Write(kIntroFontSetting.name, font_);
}

Bounds SignOnSettings::Apply(const SignOnChoices& choices, const Bounds& window, int screenWidth,
                             int screenHeight, const base::Dpi& dpi) {
  Bounds bounds = window;
  if (choices.size == kSizeNormal) {
    bounds.width = dpi(kNormalWidth);
    bounds.height = dpi(kNormalHeight);
  }
  if (choices.position == kPositionCenter) {
    const Bounds centred = Centred(bounds.width, bounds.height, screenWidth, screenHeight);
    bounds.left = centred.left;
    bounds.top = centred.top;
  }
  return bounds;
}

std::string SignOnSettings::HelpFile() const {
  return ReadMachineSetting(registry_, brokerKey_, kClientAgentFolderSetting) + "\\tessiq.hlp";
}

void SignOnSettings::Write(const std::string& name, const std::string& value) {
  RegWriteStr(registry_, RootKey::LocalMachine, key_, name, value);
}

}  // namespace broker
