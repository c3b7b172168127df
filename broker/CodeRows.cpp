#include "broker/CodeRows.h"

#include "broker/Helpers.h"

namespace broker {

bool Decrypt(std::string_view scrambled, std::string& plain) {
  plain.clear();
  if (scrambled.size() < 2) return false;
  const int a = static_cast<unsigned char>(scrambled.front()) - 32;
  const int b = static_cast<unsigned char>(scrambled.back()) - 32;
  if (a < 0 || a >= kCodeRowCount || b < 0 || b >= kCodeRowCount) return false;
  plain = Translate(scrambled.substr(1, scrambled.size() - 2), CodeRows[static_cast<size_t>(b)],
                    CodeRows[static_cast<size_t>(a)]);
  return true;
}

}  // namespace broker
