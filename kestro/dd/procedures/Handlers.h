#pragma once
// The handlers of the data-dictionary procedures, one file each (the table that names them is
// in kestro/dd/Procedures.cpp).

#include "kestro/dd/Procedures.h"

namespace kestro::dd::procedures {

DdReply Lister(Database& db, const DdRequest& request, const DdCaller& caller);
DdReply Gets(Database& db, const DdRequest& request, const DdCaller& caller);
DdReply Validator(Database& db, const DdRequest& request, const DdCaller& caller);
DdReply Filer(Database& db, const DdRequest& request, const DdCaller& caller);
DdReply DeleteEntry(Database& db, const DdRequest& request, const DdCaller& caller);
DdReply Finder(Database& db, const DdRequest& request, const DdCaller& caller);
DdReply FindOne(Database& db, const DdRequest& request, const DdCaller& caller);
DdReply Help(Database& db, const DdRequest& request, const DdCaller& caller);
DdReply NewPel(Database& db, const DdRequest& request, const DdCaller& caller);
DdReply NewPersons(Database& db, const DdRequest& request, const DdCaller& caller);

}  // namespace kestro::dd::procedures
