#pragma once
// The data-dictionary procedures of the server. Each handler takes the decoded request (its
// parameters as the client sent them: literals, and lists of subscript and value with the
// subscripts' double quotes) and the caller, and answers with reply lines in the sectioned
// format the client components read ("[BEGIN_mqDATA]", "[Data]", "[BEGIN_mqERRORS]", ...).
// Errors of the caller's data are part of the reply; only a request the procedure cannot read
// at all is answered with a server error.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kestro/dd/Database.h"

namespace kestro::dd {

struct DdParam {
  bool isList = false;
  std::string value;                                       // a literal
  std::vector<std::pair<std::string, std::string>> pairs;  // a list, in the order sent
};

struct DdRequest {
  std::string procedure;
  std::vector<DdParam> params;
};

struct DdCaller {
  int64_t userId = 0;
};

struct DdReply {
  std::vector<std::string> lines;
  std::string serverError;  // not empty: answer with a server error of this text instead
};

using DdHandler = DdReply (*)(Database&, const DdRequest&, const DdCaller&);

struct DdProcedure {
  const char* name;
  const char* context;  // the option a client selects to call it
  DdHandler handler;
};

// "MQR LISTER", "MQR GETS ENTRY DATA", "MQR VALIDATOR", "MQR FILER", "MQR DELETE ENTRY",
// "MQR FINDER", "MQR FIND1", "MQR GET DD HELP", "JVAPI NEW PEL" (context "QM BROKER1") and
// "KXWU NEWPERS" (context "KX DAXO GUI CHART").
const std::vector<DdProcedure>& Procedures();

// Runs the named procedure with the database locked; a server error for an unknown name.
DdReply Dispatch(Database& db, const DdRequest& request, const DdCaller& caller);

// The number of persons in one page of "KXWU NEWPERS".
inline constexpr int kPersonPage = 44;

}  // namespace kestro::dd
