// The sign-on and context rules, through the procedure table as a connection would call them,
// on an in-memory store with cheap hashes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "broker/CodeRows.h"
#include "kestro/server/Procedures.h"
#include "kestro/server/Seed.h"
#include "kestro/server/UserStore.h"

namespace kestro {
namespace {

using Lines = std::vector<std::string>;

class SignOn : public ::testing::Test {
 protected:
  SignOn() : store_(":memory:", HashCost::Minimal) {
    clinician_ = store_.PutUser({"DOC,ONE",
                                 "DOC12345",
                                 "DOCVER12!",
                                 false,
                                 false,
                                 true,
                                 {"KX SIM TESTS", "QM BROKER1"},
                                 {},
                                 {"Hello", "there"}});
    store_.PutUser(
        {"NEW,CODE", "NEW12345", "OLDVER12!", false, true, false, {"QM BROKER1"}, {}, {}});
    store_.PutUser({"SHUT,OUT", "OUT12345", "OUTVER12!", true, false, false, {}, {}, {}});
    store_.PutUser({"TWO,DIVS",
                    "DIV12345",
                    "DIVVER12!",
                    false,
                    false,
                    false,
                    {"QM BROKER1"},
                    {{"MAIN CLINIC", "500"}, {"EAST WING", "501"}},
                    {}});
    session_.peerAddress = "192.0.2.10";  // not local: no silent sign-on
  }

  Reply Call(const std::string& procedure, Lines literals = {}) {
    CallRequest request;
    request.procedure = procedure;
    for (std::string& value : literals)
      request.params.push_back({ParamValue::Kind::Literal, std::move(value), {}});
    CallContext context{session_, store_, info_};
    return table_.Dispatch(context, request);
  }
  Lines CallLines(const std::string& procedure, Lines literals = {}) {
    const Reply reply = Call(procedure, std::move(literals));
    EXPECT_FALSE(reply.serverError) << reply.errorText;
    return reply.lines;
  }
  Lines AvCode(const std::string& access, const std::string& verify) {
    return CallLines("ZDS AV CODE", {broker::Encrypt(access + ";" + verify)});
  }
  Lines Cvc(const std::string& old, const std::string& fresh, const std::string& confirm) {
    return CallLines("ZDS CVC", {broker::Encrypt(old) + "^" + broker::Encrypt(fresh) + "^" +
                                 broker::Encrypt(confirm)});
  }

  UserStore store_;
  int64_t clinician_ = 0;
  ServerInfo info_;
  ProcedureTable table_ = AllProcedures();
  Session session_;
};

TEST_F(SignOn, SetUpSignsOnSilentlyOnlyFromTheLocalAddress) {
  info_.port = 9200;
  EXPECT_EQ(CallLines("ZDS SIGNON SETUP"), (Lines{"KESTRO-SIM", "SIM", "KST", "9200", "0", "0"}));
  EXPECT_FALSE(session_.SignedOn());
  session_.peerAddress = "127.0.0.1";
  EXPECT_EQ(CallLines("ZDS SIGNON SETUP").at(5), "1");
  EXPECT_EQ(session_.userId, clinician_);
}

TEST_F(SignOn, OnlyTheSignOnAndUpkeepProceduresAnswerBeforeSignOn) {
  for (const char* open : {"NQP IM HERE", "NQP GET BROKER INFO", "ZDS INTRO MSG", "ZDS AV HELP"})
    EXPECT_FALSE(Call(open).serverError) << open;
  EXPECT_EQ(CallLines("ZDS DIVISION GET"), Lines{"0"});
  EXPECT_NE(CallLines("NQP CREATE CONTEXT", {broker::Encrypt("KX SIM TESTS")}), Lines{"1"});
  for (const char* closed : {"KXSIM ECHO", "NO SUCH PROC"}) {
    const Reply reply = Call(closed);
    EXPECT_TRUE(reply.serverError) << closed;
    EXPECT_NE(reply.errorText.find("before sign-on"), std::string::npos) << reply.errorText;
  }
}

TEST_F(SignOn, AccessAndVerifyCodesDecideTheReply) {
  const Lines wrong = AvCode("DOC12345", "WRONGVER1");
  EXPECT_EQ(wrong, (Lines{"0", "0", "0", "Not a valid ACCESS CODE/VERIFY CODE pair.", "0", "0"}));
  EXPECT_EQ(AvCode("NOBODY11", "DOCVER12!").at(0), "0");
  EXPECT_EQ(CallLines("ZDS AV CODE", {"x"}).at(0), "0");  // not a scrambled code
  EXPECT_EQ(CallLines("ZDS AV CODE", {broker::Encrypt("no semicolon")}).at(0), "0");
  const Lines locked = AvCode("OUT12345", "OUTVER12!");
  EXPECT_EQ(locked.at(1), "1");
  EXPECT_FALSE(session_.SignedOn());
  EXPECT_EQ(AvCode("DOC12345", "DOCVER12!"),
            (Lines{std::to_string(clinician_), "0", "0", "", "0", "2", "Hello", "there"}));
  EXPECT_TRUE(session_.SignedOn());
}

TEST_F(SignOn, FiveWrongTriesOnAConnectionRefuseEveryFurtherOne) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AvCode("DOC12345", "BAD").at(1), "0");
  const Lines refused = AvCode("DOC12345", "DOCVER12!");
  EXPECT_EQ(refused.at(1), "1");
  EXPECT_FALSE(session_.SignedOn());
}

TEST_F(SignOn, AForcedVerifyChangeSignsOnOnlyOnceTheNewCodeIsAccepted) {
  EXPECT_EQ(AvCode("NEW12345", "OLDVER12!").at(2), "1");
  EXPECT_FALSE(session_.SignedOn());
  const struct {
    const char* old;
    const char* fresh;
    const char* confirm;
  } refused[] = {
      {"WRONGOLD1", "FRESH123!", "FRESH123!"},  // current code wrong
      {"OLDVER12!", "FRESH123!", "fresh123!"},  // confirmation differs
      {"OLDVER12!", "OLDVER12!", "OLDVER12!"},  // same as before
      {"OLDVER12!", "SHORT1", "SHORT1"},        // too short
      {"OLDVER12!", "LETTERSONLY", "LETTERSONLY"},
      {"OLDVER12!", "NEW12345", "NEW12345"},  // the access code
      {"OLDVER12!", "HAS^CARET1", "HAS^CARET1"},
  };
  for (const auto& c : refused) {
    const Lines reply = Cvc(c.old, c.fresh, c.confirm);
    ASSERT_EQ(reply.size(), 2u) << c.fresh;
    EXPECT_EQ(reply[0], "1") << c.fresh;
    EXPECT_FALSE(session_.SignedOn());
  }
  EXPECT_EQ(Cvc("OLDVER12!", "FRESH123!", "FRESH123!"), Lines{"0"});
  EXPECT_TRUE(session_.SignedOn());
  // The next sign-on takes the new code and asks for no change.
  Session fresh;
  session_ = fresh;
  EXPECT_EQ(AvCode("NEW12345", "OLDVER12!").at(0), "0");
  const Lines again = AvCode("NEW12345", "FRESH123!");
  EXPECT_NE(again.at(0), "0");
  EXPECT_EQ(again.at(2), "0");
}

TEST_F(SignOn, ContextsFollowTheUsersOptions) {
  AvCode("DOC12345", "DOCVER12!");
  EXPECT_TRUE(Call("KXSIM ECHO").serverError);  // no context yet
  EXPECT_EQ(CallLines("NQP CREATE CONTEXT", {broker::Encrypt("KX SIM TESTS")}), Lines{"1"});
  EXPECT_FALSE(Call("KXSIM ECHO").serverError);
  // An option the user lacks, one nobody knows, and no option at all: refused, none selected.
  for (const std::string& option :
       {std::string("KX DAXO GUI CHART"), std::string("NO SUCH"), std::string()}) {
    const Lines reply = CallLines("NQP CREATE CONTEXT", {broker::Encrypt(option)});
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_NE(reply[0], "1") << option;
    EXPECT_TRUE(session_.context.empty());
    EXPECT_TRUE(Call("KXSIM ECHO").serverError) << option;
  }
  EXPECT_EQ(CallLines("NQP CREATE CONTEXT", {"not scrambled"}).size(), 1u);
}

TEST_F(SignOn, DivisionsAreListedAndOnlyTheUsersOwnCanBeSet) {
  AvCode("DIV12345", "DIVVER12!");
  EXPECT_EQ(CallLines("ZDS DIVISION GET"), (Lines{"2", "1^MAIN CLINIC^500", "2^EAST WING^501"}));
  EXPECT_EQ(CallLines("ZDS DIVISION SET", {"999"}), Lines{"0"});
  EXPECT_EQ(CallLines("ZDS DIVISION SET", {"501"}), Lines{"1"});
  EXPECT_EQ(session_.divisionCode, "501");
}

TEST(UserStoreFile, KeepsNoCodeInClearAndTakesClientTextOnlyAsData) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("kestro-store-" + std::to_string(::getpid()) + ".sqlite"))
                               .string();
  {
    UserStore store(path, HashCost::Minimal);
    Settings settings;
    settings.Set("clinician.access", "PLAINACC1");
    settings.Set("clinician.verify", "PLAINVER1!");
    std::string error;
    ASSERT_TRUE(ApplySeed("demo", settings, store, error)) << error;
    EXPECT_FALSE(ApplySeed("other", settings, store, error));
    const auto user = store.FindByAccessCode("PLAINACC1");
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->name, "KESTRO,CLINICIAN");
    EXPECT_TRUE(store.VerifyCodeMatches(user->id, "PLAINVER1!"));
    // Quotes and SQL in client texts are only ever compared.
    EXPECT_FALSE(store.HoldsOption(user->id, "x' OR '1'='1"));
    EXPECT_FALSE(store.FindByAccessCode("' OR 1=1 --").has_value());
    EXPECT_TRUE(store.HoldsOption(user->id, "QM BROKER1"));
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str().find("PLAINACC1"), std::string::npos);
  EXPECT_EQ(bytes.str().find("PLAINVER1"), std::string::npos);
  EXPECT_NE(bytes.str().find("$argon2"), std::string::npos);
  std::filesystem::remove(path);
}

TEST(Settings, FileLinesAndTheEnvironmentWhichWins) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("kestro-settings-" + std::to_string(::getpid()) + ".conf"))
                               .string();
  std::ofstream(path) << "# demo\n  clinician.access = ABC 1 \n\nnewcode.auto-signon=yes\n";
  Settings settings;
  settings.LoadFile(path);
  EXPECT_EQ(settings.Get("clinician.access"), "ABC 1");
  EXPECT_TRUE(settings.Flag("newcode.auto-signon", false));
  EXPECT_FALSE(settings.Flag("missing", false));
  ::setenv("KESTRO_SIM_CLINICIAN_ACCESS", "FROMENV", 1);
  EXPECT_EQ(settings.Get("clinician.access"), "FROMENV");
  ::unsetenv("KESTRO_SIM_CLINICIAN_ACCESS");
  std::ofstream(path) << "no equals sign\n";
  EXPECT_THROW(settings.LoadFile(path), std::runtime_error);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kestro
