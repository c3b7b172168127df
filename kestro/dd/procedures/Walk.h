#pragma once
// Walking a file for the lister and the finder: the entries in the order of an index, from a
// starting point, with a prefix and a screen, and the unpacked list they answer with.

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "kestro/dd/Database.h"
#include "kestro/dd/Screen.h"

namespace kestro::dd::procedures {

struct Walk {
  std::string file;
  std::string index;  // "B" (the name field) or "#" (entry numbers)
  bool backwards = false;
  std::string from;
  int64_t fromIen = 0;
  bool hasFrom = false;
  std::string part;  // only keys that begin with it
  const Screen* screen = nullptr;
  int64_t max = std::numeric_limits<int64_t>::max();
};

struct Found {
  int64_t ien;
  std::string key;
};

// Up to walk.max entries; `more` tells whether another one follows.
std::vector<Found> Collect(Database& db, const FileDef& file, const Walk& walk, bool& more);

// The value of a field among an entry's stored values, internal or external; empty when the
// entry has none.
std::string FieldValue(const FieldDef& field, const std::map<std::string, std::string>& values,
                       bool internal, const PointerLookup& lookup);

// The unpacked list of entries the lister and the finder answer with.
void AppendUnpacked(Database& db, const FileDef& file, const std::vector<Found>& found,
                    const std::vector<const FieldDef*>& fields, bool internal, bool ix, bool wid,
                    std::vector<std::string>& lines);

}  // namespace kestro::dd::procedures
