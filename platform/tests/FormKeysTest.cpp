#include "platform/FormKeys.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FormKeys, MnemonicIsTheCharacterAfterTheFirstSingleAmpersand) {
  const struct {
    const char* text;
    char mnemonic;
    const char* spoken;
  } cases[] = {
      {"&Start new PEL", 's', "Start new PEL"},
      {"E&xit", 'x', "Exit"},
      {"Con&firm new verify code:", 'f', "Confirm new verify code:"},
      {"Salt && &Pepper", 'p', "Salt & Pepper"},
      {"A && B", 0, "A & B"},
      {"Trailing &", 0, "Trailing &"},
      {"No mark", 0, "No mark"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mnemonic(c.text), c.mnemonic) << c.text;
    EXPECT_EQ(SpokenText(c.text), c.spoken) << c.text;
  }
}

TEST(FormKeys, ClashesAreFoundAcrossControlsAndMenuTitlesWhateverTheCase) {
  const ControlEntry controls[] = {
      {"a", Role::Button, "&Open", true},    {"b", Role::Button, "&options", true},
      {"c", Role::Label, "&Help me", false}, {"d", Role::Button, "No mark", true},
      {"e", Role::Button, "&Other", true},
  };
  const char* const menu[] = {"&File", "&Help"};
  EXPECT_EQ(MnemonicClashes(controls, menu), (std::vector<char>{'o', 'h'}));
  EXPECT_TRUE(MnemonicClashes(std::span(controls).subspan(2, 2)).empty());
}

TEST(FormKeys, StepsBackOnlyWhenTheNextControlReadsEarlier) {
  const Box here{100, 100, 200, 120};
  const struct {
    const char* what;
    Box next;
    bool back;
  } cases[] = {
      {"right in the same row", {210, 95, 300, 125}, false},
      {"left in the same row", {10, 105, 90, 115}, true},
      {"the next row, further left", {10, 130, 90, 150}, false},
      {"a row above", {100, 40, 200, 60}, true},
      {"a row above, further left", {10, 40, 90, 60}, true},
      {"a column to the right that starts higher", {220, 10, 300, 40}, false},
      {"overlapping in the same row", {150, 110, 250, 130}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(StepsBack(here, c.next), c.back) << c.what;
}

}  // namespace
}  // namespace platform
