#include <gtest/gtest.h>

#include "broker/BrokerError.h"
#include "broker/ParamEncoding.h"
#include "broker/WireFormat.h"

namespace broker {
namespace {

using namespace std::string_literals;

TEST(ParamEncoding, LiteralsSkipUnsetPlacesAndCarryTheirTypeMarker) {
  TParams params;
  params[0].Value = "A";
  params[0].Kind = pkLiteral;
  params[2].Value = "B";
  params[2].Kind = pkLiteral;
  params[3].Kind = pkLiteral;  // empty
  params[4].Value = "ALT";
  params[4].Kind = pkAltValue;
  const EncodedParams out = EncodeParams(&params);
  EXPECT_EQ(out.section, "0020A0020B00100041ALT");
  EXPECT_EQ(out.listLines, "");
  EXPECT_FALSE(out.hasList);

  TParams abc;
  abc[0].Value = "ABC";
  abc[0].Kind = pkLiteral;
  EXPECT_EQ(EncodeParams(&abc).section, "0040ABC");
  EXPECT_EQ(EncodeParams(nullptr).section, "");
}

TEST(ParamEncoding, ListsSendTheirPairsAndMarkEmptyValues) {
  TParams params;
  params[0].Kind = pkList;
  params[0].Mult.Add("X", "");
  params[0].Mult.Add("Y", "2");
  params[1].Kind = pkList;  // without pairs
  const EncodedParams out = EncodeParams(&params);
  EXPECT_EQ(out.section, "0032.x0032.x");
  EXPECT_EQ(out.listLines,
            "001X001\x01"
            "001Y0012"
            "000"
            "000");
  EXPECT_TRUE(out.hasList);
  EXPECT_EQ(params[0].Value, ".x");
  EXPECT_EQ(params[0].Mult.Values("X"), "\x01");
}

TEST(ParamEncoding, RefusesWhatTheLengthFieldsCannotCarryBeforeChangingAnything) {
  auto expectRefused = [](TParams& params, const std::string& action) {
    try {
      EncodeParams(&params);
      ADD_FAILURE() << "not refused: " << action;
    } catch (const EBrokerError& e) {
      EXPECT_EQ(e.Action(), action);
      EXPECT_EQ(e.Code(), kErrMessageSize);
    }
  };
  {
    TParams p;
    p[0].Kind = pkLiteral;
    p[0].Value = std::string(998, 'a');
    EXPECT_EQ(EncodeParams(&p).section.substr(0, 4), "9990");
    p[0].Value += "a";
    expectRefused(p, "Param[0] value is longer than 998 characters");
  }
  {
    TParams p;
    p[1].Kind = pkAltValue;
    p[1].Value = "a\0b"s;
    expectRefused(p, "Param[1] value holds the character 0");
  }
  {
    TParams p;
    p[0].Kind = pkList;
    p[0].Mult.Add("FILE", "");
    p[0].Mult.Add(std::string(1000, 's'), "1");
    expectRefused(p,
                  "Param[0] subscript " + std::string(40, 's') + " is longer than 999 characters");
    EXPECT_EQ(p[0].Value, "") << "a refused list is left as it was";
    EXPECT_EQ(p[0].Mult.Values("FILE"), "");
  }
  {
    TParams p;
    p[0].Kind = pkList;
    p[0].Mult.Add("FILE", std::string(1000, 'v'));
    expectRefused(p, "Param[0].Mult[FILE] value is longer than 999 characters");
  }
  {
    TParams p;
    for (int i = 0; i < 101; ++i) {
      p[i].Kind = pkLiteral;
      p[i].Value = std::string(998, 'x');
    }
    expectRefused(p, "parameter section is longer than 99999 characters");
  }
}

TEST(WireFormat, BuildingBlocks) {
  EXPECT_EQ(L3("NQP;;;;"), "007NQP;;;;");
  EXPECT_EQ(L5("#BYE#"), "00005#BYE#");
  EXPECT_EQ(V("1.124"),
            "|\x05"
            "1.124");
  EXPECT_EQ(V(""),
            "|\x01"
            "0");
  EXPECT_EQ(D5(42), "00042");
  EXPECT_EQ(D5(1234567), "34567");
  EXPECT_THROW(V(std::string(256, '1')), EBrokerError);
  EXPECT_THROW(L3(std::string(1000, 'x')), EBrokerError);
}

TEST(WireFormat, TheConnectMessageOfTheExample) {
  EXPECT_EQ(kFrame + ConnectMessage("192.0.2.7", 1234, "WS1"),
            "{NQP}00042|\x05"
            "1.12400030TCPconnect^192.0.2.7^1234^WS1^");
}

TEST(WireFormat, TheRequestWithoutParametersOfTheExample) {
  EXPECT_EQ(kFrame + RequestMessage("0", "ZDS INTRO MSG", EncodeParams(nullptr)),
            "{NQP}00043|\x01"
            "000035007NQP;;;;000200ZDS INTRO MSG^00000");
  // An empty version is sent as "0".
  EXPECT_EQ(RequestMessage("", "ZDS INTRO MSG", {}), RequestMessage("0", "ZDS INTRO MSG", {}));
}

TEST(WireFormat, ARequestWithALiteralAndAList) {
  TParams params;
  params[0].Kind = pkLiteral;
  params[0].Value = "ABC";
  params[1].Kind = pkList;
  params[1].Mult.Add("\"FILE\"", "2");
  const std::string message = RequestMessage("1.1", "MQR LISTER", EncodeParams(&params));
  const std::string head =
      "1MQR LISTER^00013"
      "0040ABC0032.x";
  const std::string block =
      "007NQP;;;;"
      "000" +
      std::to_string(head.size()) + head;
  const std::string rest =
      "|\x03"
      "1.1"
      "000" +
      std::to_string(block.size()) + block +
      "006\"FILE\"0012"
      "000";
  EXPECT_EQ(message, "000" + std::to_string(rest.size()) + rest);
}

TEST(WireFormat, ARequestTooLongForItsTotalIsRefused) {
  TParams params;
  params[0].Kind = pkList;
  for (int i = 0; i < 120; ++i) params[0].Mult.Add(std::to_string(i), std::string(900, 'v'));
  try {
    RequestMessage("0", "MQR FILER", EncodeParams(&params));
    FAIL();
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.Action(), "request is longer than 99999 characters");
  }
}

TEST(WireFormat, TheFarewell) {
  EXPECT_EQ(kFrame + FarewellMessage(), "{NQP}0001000005#BYE#");
}

TEST(BrokerErrorText, MessageLayoutAndTable) {
  const EBrokerError e = MakeBrokerError("NetCall", 20002);
  EXPECT_EQ(e.Message(),
            "Error encountered.\nFunction was: NetCall\nError was: M Error - Use ^ZDER");
  EXPECT_EQ(e.Action(), "NetCall");
  EXPECT_EQ(e.Code(), 20002);
  struct Case {
    int code;
    const char* text;
  };
  for (const Case& c :
       {Case{10004, "WSAEINTR"}, Case{10054, "WSAECONNRESET"}, Case{10061, "WSAECONNREFUSED"},
        Case{11004, "WSANO_DATA"}, Case{20004, "Sign-on was not completed."},
        Case{20006, "RpcVersion cannot be empty.\rDefault is 0 (zero)."},
        Case{20201, "Remote procedure not registered to application."}, Case{10009, "10009"},
        Case{0, "0"}}) {
    EXPECT_EQ(BrokerErrorText(c.code), c.text) << c.code;
  }
  EXPECT_EQ(MakeBrokerError("", 20004).Message(),
            "Error encountered.\nFunction was: \nError was: Sign-on was not completed.");
}

}  // namespace
}  // namespace broker
