// The codes a user types leave nothing in the memory the program releases: not in the
// holders, not in the call's parameters, not in what the sign-on logic builds on the way.

#include <gtest/gtest.h>

#include <string>

#include "base/Secret.h"
#include "broker/CodeRows.h"
#include "broker/Params.h"
#include "broker/SignOn.h"
#include "broker/tests/BrokerFixture.h"
#include "broker/tests/ReleasedMemory.h"

namespace broker {
namespace {

using testing::BrokerFixture;
using testing::FakeServer;
using testing::FakeViews;
using testing::ReleasedMemoryWatch;

// Long enough to live on the heap rather than inside a string.
const std::string kAccess = "ACCESSCODE-DOC-0001";
const std::string kVerify = "VERIFYCODE-OLD-0001";
const std::string kNewCode = "VERIFYCODE-NEW-0002";

TEST(CodeWipingTest, TheWatchSeesAPlainStringThatWasReleased) {
  ReleasedMemoryWatch watch({kAccess});
  { const std::string copy = kAccess; }
  watch.Stop();
  EXPECT_EQ(watch.Sightings(), (std::vector<int>{1}))
      << "without this, the tests below could not fail";
}

TEST(CodeWipingTest, AHolderLeavesNothingWhenItGrowsMovesOrGoes) {
  ReleasedMemoryWatch watch({kAccess, kVerify});
  {
    base::SecretText grown;
    for (char c : kAccess) grown.Append(c);  // grows several times on the way
    base::SecretText moved(std::move(grown));
    base::SecretText assigned;
    assigned = std::move(moved);
    base::SecretText takenOver{std::string(kVerify)};
    EXPECT_EQ(assigned.View(), kAccess);
    EXPECT_EQ(takenOver.View(), kVerify);
  }
  watch.Stop();
  EXPECT_EQ(watch.Sightings(), (std::vector<int>{0, 0}));
}

TEST(CodeWipingTest, AParameterHoldingACodeIsWipedWhenTheParametersAreCleared) {
  const std::string scrambled = Encrypt(kAccess);
  const std::string twice = scrambled + scrambled;
  ReleasedMemoryWatch watch({scrambled});
  {
    TParams params;
    params[0].SetCode(base::SecretText(scrambled));
    params[0].SetCode(base::SecretText(twice));  // replaced by a longer one
    params.Clear();
    params[1].SetCode(base::SecretText(scrambled));
  }
  watch.Stop();
  EXPECT_EQ(watch.Sightings(), (std::vector<int>{0}));
}

class SignOnWipingTest : public BrokerFixture {
 protected:
  SignOnWipingTest() {
    net.hostsByName["KESTRO"] = {"kestro", "192.0.2.1"};
    broker.SetServer("KESTRO");
    server.On("ZDS SIGNON SETUP", "KESTRO\r\nVOL\r\nUCI\r\n9200\r\n\r\n0\r\n");
    server.On("ZDS INTRO MSG", "Welcome");
  }
  TRPCBroker broker{process, "RPCBroker1"};
};

TEST_F(SignOnWipingTest, ASignOnWithAChangeOfTheVerifyCodeLeavesNoCodeInReleasedMemory) {
  server.On("ZDS AV CODE", "42\r\n0\r\n1\r\n\r\n\r\n0");  // the code must be changed
  server.On("ZDS CVC", "0");
  views.attempts = {{kAccess, kVerify}};
  views.changeSteps = {{kNewCode, kNewCode, FakeViews::Press::Ok}};

  ReleasedMemoryWatch watch({kAccess, kVerify, kNewCode});
  broker.SetConnected(true);
  broker.SetConnected(false);
  watch.Stop();

  EXPECT_EQ(watch.Sightings(), (std::vector<int>{0, 0, 0}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Your VERIFY CODE has been changed") << "the change really ran";
}

}  // namespace
}  // namespace broker
