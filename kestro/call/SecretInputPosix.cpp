#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "kestro/call/SecretInput.h"

namespace kestro::call {

bool StandardInputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

bool ReadSecretLine(std::string& line) {
  termios before{};
  const bool terminal = tcgetattr(STDIN_FILENO, &before) == 0;
  if (terminal) {
    termios hidden = before;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
  }
  const bool ok = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    std::cerr << "\n";
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return ok;
}

}  // namespace kestro::call
