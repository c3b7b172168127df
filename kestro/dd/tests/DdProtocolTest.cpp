// The data-dictionary procedures in a running kestro-sim: registered in their contexts,
// seeded with the demo data, and answering over real sockets.

#include <gtest/gtest.h>

#include "kestro/testing/ServerProcess.h"
#include "kestro/tests/WireClient.h"

namespace kestro::tests {
namespace {

using kestro::testing::ServerProcess;

class DdProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(client.Open(server.Host(), server.Port()).text, "accept");
    ASSERT_EQ(client.Call("ZDS SIGNON SETUP").text.substr(0, 11), "KESTRO-SIM\r");
  }
  std::string Context(const std::string& option) {
    return client.Call("NQP CREATE CONTEXT", {Literal(Scramble(option))}).text;
  }
  ServerProcess server;
  WireClient client;
};

TEST_F(DdProtocol, TheWorkstationsCallsAnswerInTheirContexts) {
  ASSERT_EQ(Context("QM BROKER1"), "1");
  const WireReply lister =
      client.Call("MQR LISTER",
                  {List({{"\"FILE\"", "604.26"},
                         {"\"FIELDS\"", "1;"},
                         {"\"FLAGS\"", "Q"},
                         {"\"MAX\"", "*"},
                         {"\"SCREEN\"", "I $P(^(0),U,3)'=0"},
                         {"\"OPTIONS\"", "\x01"}})},  // an empty value travels as byte 1
                  "1");
  EXPECT_EQ(lister.text,
            "BEGIN_IENs\r\n1\r\n2\r\n3\r\n4\r\nEND_IENs\r\nBEGIN_IDVALUES\r\n1^1\r\n"
            "ALCOHOL AND DRUG TREATMENT\r\nMENTAL HEALTH INTAKE\r\nPTSD CLINICAL TEAM\r\n"
            "SUBSTANCE ABUSE RESIDENTIAL\r\nEND_IDVALUES");
  const WireReply name = client.Call("MQR GETS ENTRY DATA",
                                     {List({{"\"FILE\"", "200"},
                                            {"\"FIELDS\"", ".01;"},
                                            {"\"IENS\"", "1,"},
                                            {"\"FLAGS\"", "IE"},
                                            {"\"OPTIONS\"", "U"}})},
                                     "1");
  EXPECT_EQ(name.text,
            "[BEGIN_mqDATA]\r\n200^1,^.01^B\r\nKESTRO,CLINICIAN\r\nKESTRO,CLINICIAN\r\n"
            "[END_mqDATA]");
  const WireReply record = client.Call("JVAPI NEW PEL");
  EXPECT_EQ(record.text.substr(0, 8), "[DATA]\r\n");
  EXPECT_TRUE(client.Call("KXWU NEWPERS", {Literal(""), Literal("1")}).IsServerError());

  ASSERT_EQ(Context("KX DAXO GUI CHART"), "1");
  const WireReply page = client.Call("KXWU NEWPERS", {Literal("KESTRO,CLINICIAM~"), Literal("1")});
  EXPECT_EQ(page.text.substr(0, 19), "1^KESTRO,CLINICIAN\r");
  EXPECT_TRUE(client.Call("MQR LISTER", {List({{"\"FILE\"", "2"}})}).IsServerError());
}

}  // namespace
}  // namespace kestro::tests
