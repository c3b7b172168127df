#include "kestro/call/CallOptions.h"

#include <gtest/gtest.h>

namespace kestro::call {
namespace {

std::optional<CallOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string reason;
  auto options = ParseCallOptions(args, reason);
  if (error != nullptr) *error = reason;
  return options;
}

TEST(ParseCallOptions, LiteralsAndListsInTheirPlaces) {
  const auto o = Parse({"--server", "127.0.0.1", "--port", "9200", "--context", "KX SIM TESTS",
                        "KXSIM ECHO", "ABC", "--list", "\"FILE\"=604", "X=", "--", "tail=1"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->server, "127.0.0.1");
  EXPECT_EQ(o->port, 9200);
  EXPECT_EQ(o->context, "KX SIM TESTS");
  EXPECT_EQ(o->procedure, "KXSIM ECHO");
  ASSERT_EQ(o->params.size(), 3u);
  EXPECT_EQ(o->params[0].value, "ABC");
  EXPECT_TRUE(o->params[1].list);
  EXPECT_EQ(o->params[1].pairs,
            (std::vector<std::pair<std::string, std::string>>{{"\"FILE\"", "604"}, {"X", ""}}));
  EXPECT_FALSE(o->params[2].list);
  EXPECT_EQ(o->params[2].value, "tail=1");
  EXPECT_FALSE(o->windows);
  const auto w = Parse({"--server", "h", "--port", "1", "--windows", "P"});
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->windows);
  EXPECT_EQ(w->procedure, "P");
}

TEST(ParseCallOptions, RefusesWhatItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  for (const Case& c : std::vector<Case>{
           {{"--port", "9200", "P"}, "--server and --port are required"},
           {{"--server", "h", "--port", "70000", "P"}, "not a port: 70000"},
           {{"--server", "h", "--port", "9200"}, "no remote procedure named"},
           {{"--server", "h", "--port", "9200", "--verify", "X", "P"},
            "codes are never taken from the command line"},
           {{"--server", "h", "--port", "9200", "P", "--list", "novalue"},
            "a list item must read SUB=VALUE: novalue"},
           {{"--server"}, "--server needs a value"},
           {{"--server", "h", "--port", "1", "--bogus", "P"}, "unknown option --bogus"}}) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error));
    EXPECT_EQ(error, c.reason);
  }
}

}  // namespace
}  // namespace kestro::call
