#pragma once
// The data the demo server starts with: patients, persons, treatment programs (the data
// dictionary itself is written when the database is opened).

#include <cstdint>
#include <string>
#include <vector>

#include "kestro/dd/Database.h"

namespace kestro::dd {

struct SeedPerson {
  int64_t ien = 0;  // the server's user number, so that the user's entry in file 200 is theirs
  std::string name;
};

inline constexpr int kDemoPersons = 3000;
inline constexpr int kLargePersons = 100000;

// Fills the files when they are empty: six patients, `persons` generated persons after the
// given users (who keep their numbers), and five programs of which the last is inactive.
// A database that already holds persons only gets the users it lacks.
void SeedDemo(Database& db, const std::vector<SeedPerson>& users, int persons = kDemoPersons);

// `count` different names, LAST,FIRST M, the same ones on every run.
std::vector<std::string> GeneratedNames(int count);

}  // namespace kestro::dd
