#pragma once
// The data-dictionary procedures (kestro/dd) in the server's table, and the demo data they
// work on.

#include <vector>

#include "kestro/dd/Database.h"
#include "kestro/dd/Seed.h"
#include "kestro/server/Procedures.h"
#include "kestro/server/UserStore.h"

namespace kestro {

// Adds the procedures, each in its context ("QM BROKER1", "KX DAXO GUI CHART"), working on db;
// db must outlive the table.
void RegisterDdProcedures(ProcedureTable& table, dd::Database& db);

// Seeds the data dictionary's files for the seed `name` ("demo", or "large" with 100 000
// persons); the store's users become persons under their own numbers.
void SeedDdFiles(const std::string& name, UserStore& users, dd::Database& db);

}  // namespace kestro
