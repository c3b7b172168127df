#include "broker/SignOnSettings.h"

#include <gtest/gtest.h>

#include "base/Exception.h"
#include "platform/fake/FakeRegistry.h"

namespace broker {
namespace {

using platform::RootKey;
using platform::fake::FakeRegistry;

constexpr int kScreenW = 1280;
constexpr int kScreenH = 1024;

class SignOnSettingsTest : public ::testing::Test {
 protected:
  void Put(const std::string& name, const std::string& value) {
    registry.Put(RootKey::LocalMachine, kSignonKey, name, {platform::RegValueType::String, value});
  }
  std::string Stored(const std::string& name) const {
    const auto* value = registry.Find(RootKey::LocalMachine, kSignonKey, name);
    return value != nullptr ? value->text : "<missing>";
  }
  FakeRegistry registry;
  SignOnSettings settings{registry};
};

TEST_F(SignOnSettingsTest, AMissingKeyGivesTheDefaultsAndStoresThem) {
  const SignOnChoices c = settings.Load();
  EXPECT_EQ(c.position, kPositionCenter);
  EXPECT_EQ(c.size, kSizeNormal);
  EXPECT_EQ(c.background, kBackCream);
  EXPECT_EQ(c.font.name, "System");
  EXPECT_EQ(c.font.size, 14);
  const Bounds b = settings.InitialBounds(kScreenW, kScreenH);
  EXPECT_EQ(b.width, 500);
  EXPECT_EQ(b.height, 300);
  EXPECT_EQ(b.left, (kScreenW - 500) / 2);
  EXPECT_EQ(b.top, (kScreenH - 300) / 2);
  EXPECT_EQ(Stored("SignonPos"), "0");
  EXPECT_EQ(Stored("SignonSiz"), "0");
  EXPECT_EQ(Stored("IntroBackClr"), "0");
  EXPECT_EQ(Stored("IntroTextFont"), "System^14");
}

// Where the window opens for stored position and size values; bad pieces fall back.
TEST_F(SignOnSettingsTest, StoredValuesPlaceTheWindowAndBadPiecesFallBack) {
  const struct {
    const char* pos;
    const char* siz;
    int choicePos, choiceSiz;
    Bounds expected;  // a left/top of -1 means centred
  } cases[] = {
      {"0", "2^640^480", 0, 2, {-1, -1, 640, 480}},
      {"0", "1^700^500", 0, 1, {-1, -1, 700, 500}},
      {"0", "0^640^480", 0, 0, {-1, -1, 500, 300}},  // Normal ignores the pieces
      {"0", "1^abc^300", 0, 1, {-1, -1, 500, 300}},
      {"0", "2", 0, 2, {-1, -1, 500, 300}},
      {"0", "x^640^480", 0, 0, {-1, -1, 500, 300}},  // the choice falls back to Normal
      {"2", "0", 2, 0, {-1, -1, 500, 300}},          // Remember without coordinates yet
      {"1^100^200", "0", 1, 0, {200, 100, 500, 300}},
      {"2^50^60", "2^640^480", 2, 2, {60, 50, 640, 480}},
      {"1^100^zz", "0", 1, 0, {-1, -1, 500, 300}},
      {"0^100^200", "0", 0, 0, {-1, -1, 500, 300}},  // Center ignores the pieces
      {"abc^100^200", "0", 0, 0, {-1, -1, 500, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pos) + " / " + c.siz);
    Put("SignonPos", c.pos);
    Put("SignonSiz", c.siz);
    const SignOnChoices choices = settings.Load();
    EXPECT_EQ(choices.position, c.choicePos);
    EXPECT_EQ(choices.size, c.choiceSiz);
    const Bounds b = settings.InitialBounds(kScreenW, kScreenH);
    EXPECT_EQ(b.width, c.expected.width);
    EXPECT_EQ(b.height, c.expected.height);
    const Bounds centred = Centred(b.width, b.height, kScreenW, kScreenH);
    EXPECT_EQ(b.left, c.expected.left < 0 ? centred.left : c.expected.left);
    EXPECT_EQ(b.top, c.expected.top < 0 ? centred.top : c.expected.top);
  }
}

TEST_F(SignOnSettingsTest, ABadBackgroundOrFontSizeRaisesTheConversionError) {
  Put("IntroBackClr", "cream");
  EXPECT_THROW(settings.Load(), base::EConvertError);
  Put("IntroBackClr", "1");
  Put("IntroTextFont", "Arial^big");
  EXPECT_THROW(settings.Load(), base::EConvertError);
  Put("IntroTextFont", "Arial^10");
  const SignOnChoices c = settings.Load();
  EXPECT_EQ(c.background, kBackWhite);
  EXPECT_EQ(c.font.name, "Arial");
  EXPECT_EQ(c.font.size, 10);
}

TEST_F(SignOnSettingsTest, ClosingStoresTheBoundsOnlyForRemember) {
  Put("SignonPos", "2");
  Put("SignonSiz", "2^640^480");
  settings.Load();
  settings.WindowClosing({30, 40, 700, 500});
  EXPECT_EQ(Stored("SignonSiz"), "2^700^500");
  EXPECT_EQ(Stored("SignonPos"), "2^40^30");  // top first, then left

  Put("SignonPos", "1^1^2");
  Put("SignonSiz", "0");
  settings.Load();
  const int before = registry.writes;
  settings.WindowClosing({30, 40, 700, 500});
  EXPECT_EQ(registry.writes, before);
  EXPECT_EQ(Stored("SignonPos"), "1^1^2");
}

TEST_F(SignOnSettingsTest, PropertiesStoreCurrentBoundsOrTheChoiceNumbers) {
  settings.Load();
  SignOnChoices c;
  c.position = kPositionCurrent;
  c.size = kSizeCurrent;
  c.background = kBackWhite;
  c.font = {"Courier New", 11};
  settings.Store(c, {200, 100, 640, 480});
  EXPECT_EQ(Stored("SignonPos"), "1^100^200");
  EXPECT_EQ(Stored("SignonSiz"), "1^640^480");
  EXPECT_EQ(Stored("IntroBackClr"), "1");
  EXPECT_EQ(Stored("IntroTextFont"), "Courier New^11");
  EXPECT_EQ(settings.SignonPos(), "1^100^200");

  c.position = kPositionRemember;
  c.size = kSizeNormal;
  settings.Store(c, {200, 100, 640, 480});
  EXPECT_EQ(Stored("SignonPos"), "2");
  EXPECT_EQ(Stored("SignonSiz"), "0");
  // Remember then stores the real bounds when the window closes.
  settings.WindowClosing({5, 6, 640, 480});
  EXPECT_EQ(Stored("SignonPos"), "2^6^5");
  EXPECT_EQ(Stored("SignonSiz"), "0");
}

TEST_F(SignOnSettingsTest, ApplyingNormalAndCenterResetsTheWindow) {
  SignOnChoices c;  // Center, Normal
  Bounds b = SignOnSettings::Apply(c, {10, 20, 700, 500}, kScreenW, kScreenH);
  EXPECT_EQ(b.width, 500);
  EXPECT_EQ(b.height, 300);
  EXPECT_EQ(b.left, (kScreenW - 500) / 2);
  EXPECT_EQ(b.top, (kScreenH - 300) / 2);
  c.position = kPositionRemember;
  c.size = kSizeCurrent;
  b = SignOnSettings::Apply(c, {10, 20, 700, 500}, kScreenW, kScreenH);
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top, 20);
  EXPECT_EQ(b.width, 700);
}

TEST_F(SignOnSettingsTest, TheNormalSizeGrowsWithTheDisplayButAKeptSizeStaysAsLeft) {
  settings.Load();
  EXPECT_EQ(settings.InitialBounds(kScreenW, kScreenH, base::Dpi(144)).width, 750);
  EXPECT_EQ(settings.InitialBounds(kScreenW, kScreenH, base::Dpi(144)).height, 450);
  EXPECT_EQ(SignOnSettings::Apply(SignOnChoices{}, {0, 0, 10, 10}, kScreenW, kScreenH, base::Dpi(120))
                .width,
            625);
  Put("SignonSiz", "2^640^480");
  settings.Load();
  const Bounds kept = settings.InitialBounds(kScreenW, kScreenH, base::Dpi(192));
  EXPECT_EQ(kept.width, 640);
  EXPECT_EQ(kept.height, 480);
}

TEST_F(SignOnSettingsTest, TheHelpFileLiesInTheClientAgentsFolder) {
  registry.Put(RootKey::LocalMachine, "Software\\Kestro\\Broker", "BrokerDr",
               {platform::RegValueType::String, "C:\\Kestro"});
  EXPECT_EQ(settings.HelpFile(), "C:\\Kestro\\tessiq.hlp");
}

}  // namespace
}  // namespace broker
