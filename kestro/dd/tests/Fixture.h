#pragma once
// A seeded in-memory database and a broker stand-in that hands the components' calls to the
// server's handlers, line for line as the wire would carry them.

#include <stdexcept>

#include "dbaccess/RpcChannel.h"
#include "kestro/dd/Procedures.h"
#include "kestro/dd/Seed.h"

namespace kestro::dd::testing {

inline constexpr int kToday = 20240305;
inline constexpr int kSeedPersons = 400;

class ServerChannel : public dbaccess::RpcChannel {
 public:
  explicit ServerChannel(Database& db) : db_(db) {}
  void PrepareForCall() override {}
  const base::TStringList& Call(const dbaccess::RpcCall& call) override {
    DdRequest request;
    request.procedure = call.procedure;
    for (const dbaccess::RpcParam& p : call.params) {
      DdParam param;
      param.isList = p.kind == dbaccess::RpcParamKind::List;
      param.value = p.value;
      param.pairs = p.list;
      request.params.push_back(std::move(param));
    }
    last = Dispatch(db_, request, DdCaller{1});
    if (!last.serverError.empty()) throw std::runtime_error(last.serverError);
    // The reply travels as one text of lines joined by line breaks.
    std::string text;
    for (size_t i = 0; i < last.lines.size(); ++i) text += (i ? "\r\n" : "") + last.lines[i];
    results_.SetText(text);
    ++calls;
    return results_;
  }
  std::string CallForText(const dbaccess::RpcCall& call) override {
    Call(call);
    std::string text;
    for (size_t i = 0; i < last.lines.size(); ++i) text += (i ? "\r\n" : "") + last.lines[i];
    return text;
  }
  const base::TStringList& Results() const override { return results_; }

  DdReply last;
  int calls = 0;

 private:
  Database& db_;
  base::TStringList results_;
};

// User 1 is the signed-on clinician; user 2 another user.
inline std::vector<SeedPerson> SeedUsers() {
  return {{1, "KESTRO,CLINICIAN"}, {2, "KESTRO,NEWCODE"}};
}

struct SeededDatabase {
  SeededDatabase() : db(":memory:") {
    db.Today = [] { return kToday; };
    SeedDemo(db, SeedUsers(), kSeedPersons);
  }
  DdReply Call(const std::string& procedure, std::vector<DdParam> params) {
    return Dispatch(db, DdRequest{procedure, std::move(params)}, DdCaller{1});
  }
  Database db;
};

inline DdParam Lit(std::string value) {
  DdParam p;
  p.value = std::move(value);
  return p;
}

inline DdParam List(std::vector<std::pair<std::string, std::string>> pairs) {
  DdParam p;
  p.isList = true;
  p.pairs = std::move(pairs);
  return p;
}

}  // namespace kestro::dd::testing
