#pragma once
// The substitution table that scrambles access, verify and context codes on their way to the
// server, shared by the client and by the server side (kestro-sim), which reverses it.

#include <array>
#include <string>
#include <string_view>

namespace broker {

inline constexpr int kCodeRowCount = 20;
inline constexpr int kCodeRowLength = 94;

extern const std::array<std::string_view, kCodeRowCount> CodeRows;

// The server's reversal of Encrypt: reads the row markers at both ends and substitutes back.
// Returns false (and leaves plain empty) when the text is not a scrambled code: shorter than
// two characters, or a marker outside the rows.
bool Decrypt(std::string_view scrambled, std::string& plain);

}  // namespace broker
