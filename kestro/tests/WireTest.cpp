#include <gtest/gtest.h>

#include "kestro/server/Wire.h"
#include "kestro/tests/WireClient.h"

namespace kestro {
namespace {

// The body of a message: what follows "{NQP}" and the five-digit total.
std::string Body(const std::string& message) {
  return message.substr(10);
}

ParsedMessage MustParse(const std::string& body) {
  ParsedMessage parsed;
  std::string reason;
  EXPECT_TRUE(ParseMessage(body, parsed, reason)) << reason;
  return parsed;
}

TEST(ParseMessage, ReadsTheRequestOfAProcedureWithoutParameters) {
  const std::string message =
      std::string("{NQP}00043|\x01") + "000035007NQP;;;;000200ZDS INTRO MSG^00000";
  const ParsedMessage parsed = MustParse(Body(message));
  EXPECT_EQ(parsed.type, ParsedMessage::Type::Call);
  EXPECT_EQ(parsed.call.version, "0");
  EXPECT_EQ(parsed.call.procedure, "ZDS INTRO MSG");
  EXPECT_TRUE(parsed.call.params.empty());
}

TEST(ParseMessage, ReadsTheConnectMessageAndTheFarewell) {
  const std::string message =
      std::string("{NQP}00042|\x05") + "1.12400030TCPconnect^192.0.2.7^1234^WS1^";
  const ParsedMessage connect = MustParse(Body(message));
  ASSERT_EQ(connect.type, ParsedMessage::Type::Connect);
  EXPECT_EQ(connect.connect.version, "1.124");
  EXPECT_EQ(connect.connect.address, "192.0.2.7");
  EXPECT_EQ(connect.connect.port, 1234);
  EXPECT_EQ(connect.connect.host, "WS1");
  EXPECT_EQ(MustParse(Body(tests::kFarewell)).type, ParsedMessage::Type::Farewell);
}

TEST(ParseMessage, ReadsLiteralAndListParametersInOrder) {
  // Literal "A", a list with an empty value (sent as the character 1) and "B" after it.
  const std::string body = std::string("|\x01") + "0" + "00048" + "007NQP;;;;" + "00033" +
                           "1KXSIM ECHO^" + "00016" + "0020A" + "0032.x" + "0020B" + "001X001\x01" +
                           "001Y0012" + "000";
  const ParsedMessage parsed = MustParse(body);
  ASSERT_EQ(parsed.call.params.size(), 3u);
  EXPECT_EQ(parsed.call.params[0].kind, ParamValue::Kind::Literal);
  EXPECT_EQ(parsed.call.params[0].value, "A");
  ASSERT_EQ(parsed.call.params[1].kind, ParamValue::Kind::List);
  const std::vector<std::pair<std::string, std::string>> pairs = {{"X", ""}, {"Y", "2"}};
  EXPECT_EQ(parsed.call.params[1].pairs, pairs);
  EXPECT_EQ(parsed.call.params[2].value, "B");
  // The test client builds the same bytes.
  EXPECT_EQ(Body(tests::RequestMessage(
                "KXSIM ECHO",
                {tests::Literal("A"), tests::List({{"X", ""}, {"Y", "2"}}), tests::Literal("B")})),
            body);
}

TEST(ParseMessage, RefusesEveryMalformedPart) {
  const std::string good =
      Body(tests::RequestMessage("KXSIM ECHO", {tests::Literal("A"), tests::List({{"X", "1"}})}));
  ASSERT_TRUE(MustParse(good).type == ParsedMessage::Type::Call);
  auto replacedIn = [](std::string body, const std::string& from, const std::string& to) {
    const size_t at = body.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? body : body.replace(at, from.size(), to);
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    return replacedIn(good, from, to);
  };
  const std::string literalOnly = Body(tests::RequestMessage("KXSIM ECHO", {tests::Literal("A")}));
  const std::string longName(101, 'P');
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"empty", ""},
      {"no version bar", good.substr(1)},
      {"version of length 0", std::string("|\x00", 2) + good.substr(3)},
      {"version not a number", replaced(std::string("|\x01") + "0", std::string("|\x01") + "x")},
      {"version longer than the message", std::string("|\xff") + "0"},
      {"header changed", replaced("007NQP;;;;", "007NQQ;;;;")},
      {"block length too short", replaced("00043007NQP", "00042007NQP")},
      {"block length not digits", replaced("00043007NQP", "0004 007NQP")},
      {"list flag without lists", replacedIn(literalOnly, "0KXSIM", "1KXSIM")},
      {"lists without the flag", replaced("1KXSIM", "0KXSIM")},
      {"flag neither 0 nor 1", replaced("1KXSIM", "7KXSIM")},
      {"parameter type unknown", replaced("0020A", "0023A")},
      {"list parameter other than .x", replaced("0032.x", "0032.y")},
      {"parameter longer than the section", replaced("0020A", "0090A")},
      {"list not closed", good.substr(0, good.size() - 3)},
      {"list value cut", good.substr(0, good.size() - 5)},
      {"bytes after the request", good + "X"},
      {"procedure name empty", Body(tests::RequestMessage("", {}))},
      {"procedure name too long", Body(tests::RequestMessage(longName, {}))},
      {"procedure name with a control character", Body(tests::RequestMessage("A\tB", {}))},
      {"byte 0 inside", replaced("0020A", std::string("0020\0", 5))},
      {"farewell with more", "00005#BYE#X"},
      {"connect port 0", Body(tests::ConnectMessage("127.0.0.1", 0, "H"))},
      {"connect port too high", Body(tests::ConnectMessage("127.0.0.1", 70000, "H"))},
      {"connect without host", Body(tests::ConnectMessage("127.0.0.1", 80, ""))},
      {"connect address not dotted", Body(tests::ConnectMessage("local^host", 80, "H"))},
      {"connect with bytes after it", Body(tests::ConnectMessage("127.0.0.1", 80, "H")) + "0"},
      {"too long", std::string(kMaxBody + 1, '0')},
  };
  for (const auto& c : cases) {
    ParsedMessage parsed;
    std::string reason;
    EXPECT_FALSE(ParseMessage(c.body, parsed, reason)) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
  }
}

TEST(ParseTotal, TakesExactlyFiveDigits) {
  size_t total = 0;
  EXPECT_TRUE(ParseTotal("00043", total));
  EXPECT_EQ(total, 43u);
  for (const char* bad : {"", "0043", "000043", "0004a", "-0043", " 0043"})
    EXPECT_FALSE(ParseTotal(bad, total)) << bad;
}

TEST(EncodeReply, FramesSegmentsTextAndEndMark) {
  EXPECT_EQ(EncodeReply("OK"), std::string("\0\0OK\x04", 5));
  EXPECT_EQ(EncodeReply("A", "note", "x"), std::string("\x04note\x01x"
                                                       "A\x04",
                                                       9));
  EXPECT_EQ(EncodeReply(std::string("a\0b\x04"
                                    "c",
                                    5)),
            std::string("\0\0a b c\x04", 8));
  const std::string reply = EncodeReply("", std::string(300, 's'));
  EXPECT_EQ(static_cast<unsigned char>(reply[0]), 255);
  EXPECT_EQ(reply.size(), 1 + 255 + 1 + 1u);
  EXPECT_EQ(EncodeServerError("ERR"), std::string("\0\0\x18"
                                                  "ERR\x04",
                                                  7));
  EXPECT_EQ(JoinLines({"1", "", "3"}), "1\r\n\r\n3");
  EXPECT_EQ(JoinLines({}), "");
}

}  // namespace
}  // namespace kestro
