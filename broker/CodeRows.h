#pragma once
// The code substitution: the table that scrambles access, verify and context codes on their way
// to the server, the scrambling itself, and its reversal, which only the server side
// (kestro-sim) and the tests use.

#include <array>
#include <string>
#include <string_view>

namespace broker {

inline constexpr int kCodeRowCount = 20;
inline constexpr int kCodeRowLength = 94;

extern const std::array<std::string_view, kCodeRowCount> CodeRows;

// Substitutes each character found in fromTable by the one at the same place in toTable.
std::string Translate(std::string_view text, std::string_view fromTable, std::string_view toTable);

// Scrambles a code for the wire: row markers at both ends, two characters longer than text.
std::string Encrypt(std::string_view text);

// The server's reversal of Encrypt: reads the row markers at both ends and substitutes back.
// Returns false (and leaves plain empty) when the text is not a scrambled code: shorter than
// two characters, or a marker outside the rows.
bool Decrypt(std::string_view scrambled, std::string& plain);

}  // namespace broker
