#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "kestro/server/Faults.h"

namespace kestro {
namespace {

TEST(ParseFaultRule, ReadsTargetCountActionAndArgument) {
  FaultRule rule;
  std::string error;
  ASSERT_TRUE(ParseFaultRule("ZDS INTRO MSG: times 2 delay 1500", rule, error)) << error;
  EXPECT_EQ(rule.target, "ZDS INTRO MSG");
  EXPECT_EQ(rule.times, 2);
  EXPECT_EQ(rule.action, FaultRule::Action::Delay);
  EXPECT_EQ(rule.delayMs, 1500);
  ASSERT_TRUE(ParseFaultRule("handshake: reply (connection lost)", rule, error));
  EXPECT_EQ(rule.text, "(connection lost)");
  EXPECT_EQ(rule.times, -1);
  ASSERT_TRUE(ParseFaultRule("X: reply A\\nB", rule, error));
  EXPECT_EQ(rule.text, "A\r\nB");
  ASSERT_TRUE(ParseFaultRule("*: server-error", rule, error));
  EXPECT_EQ(rule.text, "injected fault");
  for (const char* bad :
       {"no colon", ": delay 5", "X: delay", "X: delay soon", "X: times delay 5", "X: explode"})
    EXPECT_FALSE(ParseFaultRule(bad, rule, error)) << bad;
}

TEST(Faults, CountedRulesWearOutAndTheStarSparesTheHandshake) {
  Faults faults;
  faults.AddRule("NQP IM HERE: times 1 close-mid-reply");
  faults.AddRule("*: segment1 hello");
  EXPECT_TRUE(faults.Take("NQP IM HERE").closeMidReply);
  const FaultPlan second = faults.Take("NQP IM HERE");
  EXPECT_FALSE(second.closeMidReply);
  EXPECT_EQ(second.segment1, "hello");
  EXPECT_FALSE(faults.Take("handshake").Any());
  EXPECT_THROW(faults.AddRule("bad"), std::invalid_argument);
  EXPECT_THROW(faults.AddRule("X: after close"), std::invalid_argument);
}

TEST(Faults, AfterLetsTheFirstCallsThrough) {
  Faults faults;
  faults.AddRule("MQR VALIDATOR: after 2 times 1 close");
  EXPECT_FALSE(faults.Take("MQR VALIDATOR").close);
  EXPECT_FALSE(faults.Take("MQR FILER").close);  // other procedures do not count
  EXPECT_FALSE(faults.Take("MQR VALIDATOR").close);
  EXPECT_TRUE(faults.Take("MQR VALIDATOR").close);
  EXPECT_FALSE(faults.Take("MQR VALIDATOR").close);
}

TEST(Faults, TheControlFileIsReadAgainWhenRewritten) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("faults-test-" + std::to_string(::getpid())))
          .string();
  auto write = [&](const std::string& text) {
    std::ofstream(path + ".tmp") << text;
    std::filesystem::rename(path + ".tmp", path);
  };
  Faults faults;
  faults.SetControlFile(path);
  EXPECT_FALSE(faults.Take("handshake").Any());  // no file yet
  write("# comment\nhandshake: times 1 server-error nope\nnot a rule\n");
  EXPECT_EQ(faults.Take("handshake").serverError, "nope");
  EXPECT_FALSE(faults.Take("handshake").Any());
  write("# comment\nhandshake: times 1 server-error nope\nnot a rule\n");  // armed again
  EXPECT_EQ(faults.Take("handshake").serverError, "nope");
  write("");
  EXPECT_FALSE(faults.Take("handshake").Any());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kestro
