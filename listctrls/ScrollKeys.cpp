#include "listctrls/ScrollKeys.h"

#include "base/Strings.h"

namespace listctrls {

const std::string& EndMarker() {
  static const std::string marker(3, '\x7f');
  return marker;
}

const std::array<std::string, 101>& ScrollKeys() {
  static const std::array<std::string, 101> keys = {
      "",    " ",   "ACE", "ADG", "ALA",      "AMI", "ANA", "ANT", "ARE", "ASU", "AZO", "BCP",
      "BIC", "BOO", "BST", "CAF", "CAR",      "CD6", "CHE", "CHO", "CMC", "CON", "CPD", "CVI",
      "DAA", "DEF", "DEP", "DIA", "DIH",      "DIP", "DP ", "EAR", "EM ", "EPI", "ETH", "F2G",
      "FIB", "FML", "FUM", "GEL", "GLU",      "GPQ", "HAL", "HEM", "HIS", "HUN", "HYL", "IDS",
      "IND", "INT", "ISO", "KEX", "LAN",      "LEV", "LOY", "MAG", "MAX", "MER", "MET", "MIC",
      "MON", "MUD", "NAI", "NEU", "NIT",      "NUC", "OMP", "OTH", "P42", "PAR", "PEN", "PHA",
      "PHO", "PLA", "POL", "PRA", "PRO",      "PSE", "PYR", "RAN", "REP", "RIB", "SAA", "SCL",
      "SFL", "SMO", "SPO", "STR", "SUL",      "TAG", "TET", "THI", "TOL", "TRI", "TRY", "UNC",
      "VAR", "VIT", "WRO", "ZYM", EndMarker()};
  return keys;
}

int ScrollPositionFor(const std::string& text) {
  const auto& keys = ScrollKeys();
  for (int p = 1; p <= 100; ++p)
    if (base::CompareText(keys[static_cast<size_t>(p)], text) >= 0) return p;
  return 100;
}

}  // namespace listctrls
