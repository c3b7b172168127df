#pragma once
// Reads one line from the terminal without showing it.

#include <string>

namespace kestro::call {

bool StandardInputIsTerminal();
// False at the end of input.
bool ReadSecretLine(std::string& line);

}  // namespace kestro::call
