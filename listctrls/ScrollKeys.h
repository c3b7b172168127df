#pragma once
// The start keys of the long list's own scroll bar: thumb position p (0 ... 100) starts the
// list at ScrollKeys()[p]. One table serves every long list.

#include <array>
#include <string>

namespace listctrls {

const std::array<std::string, 101>& ScrollKeys();
// Three characters of code 127: the key past every name.
const std::string& EndMarker();

// The first position from 1 to 100 whose key sorts at or after text (ignoring case); 100
// when none does.
int ScrollPositionFor(const std::string& text);

}  // namespace listctrls
