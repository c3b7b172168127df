#pragma once
// The screens a client may pass with a listing or a look-up: a small expression language over
// the pieces of an entry's zero node (its stored values joined with "^"):
//
//   I $P(^(0),U,3)'=0            piece 3 is not "0"
//   I $P(^(0),U,1)="ABC"          piece 1 is "ABC" (a quote inside is written twice)
//   I $P(^(0),U,2)=1&($P(^(0),U,3)'=0)   both hold; parentheses around a condition are allowed
//
// Anything else is refused when the screen is parsed, so the server never guesses.

#include <optional>
#include <string>
#include <vector>

namespace kestro::dd {

class Screen {
 public:
  // Null (with the reason) when the text is not a screen of this language.
  static std::optional<Screen> Parse(const std::string& text, std::string& reason);
  bool Passes(const std::string& zeroNode) const;

 private:
  struct Condition {
    int piece = 0;
    bool negated = false;
    std::string literal;
  };
  std::vector<Condition> conditions_;
};

}  // namespace kestro::dd
