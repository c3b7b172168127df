// The sign-on procedures: set-up, introduction, access and verify codes, the verify-code change
// and the divisions. All of them may be called before sign-on; none of them ever hands a code
// back or writes one anywhere but as a hash.

#include <string>
#include <vector>

#include "base/Strings.h"
#include "broker/CodeRows.h"
#include "kestro/server/Procedures.h"
#include "kestro/server/UserStore.h"

namespace kestro {
namespace {

// After this many wrong codes on one connection the server refuses every further try there.
constexpr int kMaxFailedSignOns = 5;

const char* const kInvalidPair = "Not a valid ACCESS CODE/VERIFY CODE pair.";

// The reply of "ZDS AV CODE": user number, refused, must change the verify code, message text,
// an unused line, the count of sign-on message lines, then those lines.
Reply AvCodeReply(const std::string& user, bool refused, bool mustChange, const std::string& text,
                  const std::vector<std::string>& messages = {}) {
  std::vector<std::string> lines = {user,
                                    refused ? "1" : "0",
                                    mustChange ? "1" : "0",
                                    text,
                                    "0",
                                    std::to_string(messages.size())};
  lines.insert(lines.end(), messages.begin(), messages.end());
  return Reply::Lines(std::move(lines));
}

bool IsLocal(const std::string& address) {
  return address == "127.0.0.1";
}

Reply SignonSetup(CallContext& call, const CallRequest&) {
  Session& session = call.session;
  bool silent = session.SignedOn();
  if (!silent && IsLocal(session.peerAddress)) {
    if (const auto user = call.users.AutoSignOnUser()) {
      session.userId = user->id;
      session.userName = user->name;
      session.pendingUserId = 0;
      silent = true;
    }
  }
  return Reply::Lines({call.server.name, call.server.volume, call.server.uci,
                       std::to_string(call.server.port), "0", silent ? "1" : "0"});
}

// The introduction's lines split at "|"; an empty introduction is sent as one empty line.
Reply IntroMessage(CallContext& call, const CallRequest&) {
  return Reply::Lines(base::Split(
      call.users.Setting("intro",
                         "Welcome to the Kestro clinical server simulator.|Authorised use only."),
      '|'));
}

Reply AvCode(CallContext& call, const CallRequest& request) {
  Session& session = call.session;
  if (session.failedSignOns >= kMaxFailedSignOns)
    return AvCodeReply("0", true, false, "Too many invalid sign-on attempts.");
  std::string codes;
  const size_t semicolon =
      broker::Decrypt(LiteralParam(request, 0), codes) ? codes.find(';') : std::string::npos;
  if (semicolon == std::string::npos) {
    ++session.failedSignOns;
    return AvCodeReply("0", false, false, kInvalidPair);
  }
  const std::string access = codes.substr(0, semicolon);
  const std::string verify = codes.substr(semicolon + 1);
  const auto user = call.users.FindByAccessCode(access);
  if (!user || !call.users.VerifyCodeMatches(user->id, verify)) {
    ++session.failedSignOns;
    return AvCodeReply("0", false, false, kInvalidPair);
  }
  if (user->disabled) return AvCodeReply("0", true, false, "Sign-on is not allowed for this user.");
  session.failedSignOns = 0;
  session.userId = 0;
  session.context.clear();
  if (user->mustChangeVerify) {
    session.pendingUserId = user->id;
    return AvCodeReply("0", false, true, "Your VERIFY code must be changed now.");
  }
  session.pendingUserId = 0;
  session.userId = user->id;
  session.userName = user->name;
  return AvCodeReply(std::to_string(user->id), false, false, "", call.users.Messages(user->id));
}

// The rules a new verify code has to meet, or empty when it meets them.
std::string VerifyCodeProblem(const std::string& code) {
  if (code.size() < 8 || code.size() > 20) return "The code must be 8 to 20 characters long.";
  bool letter = false, other = false;
  for (char c : code) {
    if (c < '!' || c > '~' || c == ';' || c == '^')
      return "The code may not hold blanks, ';' or '^'.";
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
      letter = true;
    else
      other = true;
  }
  if (!letter || !other)
    return "The code needs letters and at least one number or punctuation mark.";
  return {};
}

Reply ChangeVerifyCode(CallContext& call, const CallRequest& request) {
  Session& session = call.session;
  const int64_t userId = session.pendingUserId != 0 ? session.pendingUserId : session.userId;
  if (userId == 0) return Reply::Lines({"1", "Sign on with your access and verify codes first."});
  if (session.failedSignOns >= kMaxFailedSignOns)
    return Reply::Lines({"1", "Too many invalid sign-on attempts."});
  const std::string param = LiteralParam(request, 0);
  std::vector<std::string> codes;
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t caret = param.find('^', start);
    std::string plain;
    if (!broker::Decrypt(std::string_view(param).substr(start, caret - start), plain)) break;
    codes.push_back(plain);
    if (caret == std::string::npos) break;
    start = caret + 1;
  }
  if (codes.size() != 3 || param.find('^', start) != std::string::npos)
    return Reply::Lines({"1", "The codes could not be read."});
  const std::string &oldCode = codes[0], &newCode = codes[1], &confirmation = codes[2];
  if (!call.users.VerifyCodeMatches(userId, oldCode)) {
    ++session.failedSignOns;
    return Reply::Lines({"1", "The current VERIFY code is not correct."});
  }
  if (newCode != confirmation) return Reply::Lines({"1", "The confirmation code does not match."});
  if (newCode == oldCode)
    return Reply::Lines({"1", "The new code is the same as the current one."});
  std::string problem = VerifyCodeProblem(newCode);
  if (problem.empty() && call.users.AccessCodeMatches(userId, newCode))
    problem = "The VERIFY code may not be the ACCESS code.";
  if (!problem.empty()) return Reply::Lines({"1", problem});
  call.users.SetVerifyCode(userId, newCode);
  if (session.pendingUserId != 0) {
    const auto user = call.users.UserById(userId);
    session.pendingUserId = 0;
    session.userId = userId;
    session.userName = user ? user->name : std::string();
  }
  return Reply::Lines({"0"});
}

Reply AvHelp(CallContext&, const CallRequest&) {
  return Reply::Text(
      "A VERIFY code has 8 to 20 characters: letters and at least one number or punctuation "
      "mark, no blanks, ';' or '^', and it may not be the ACCESS code.");
}

Reply DivisionGet(CallContext& call, const CallRequest&) {
  // Asked also after a cancelled sign-on: nobody signed on needs no division.
  if (!call.session.SignedOn()) return Reply::Text("0");
  const auto divisions = call.users.Divisions(call.session.userId);
  std::vector<std::string> lines = {std::to_string(divisions.size())};
  for (size_t i = 0; i < divisions.size(); ++i)
    lines.push_back(std::to_string(i + 1) + "^" + divisions[i].name + "^" + divisions[i].code);
  return Reply::Lines(std::move(lines));
}

Reply DivisionSet(CallContext& call, const CallRequest& request) {
  if (!call.session.SignedOn()) return Reply::Text("0");
  const std::string code = LiteralParam(request, 0);
  for (const Division& division : call.users.Divisions(call.session.userId)) {
    if (division.code == code) {
      call.session.divisionCode = code;
      return Reply::Text("1");
    }
  }
  return Reply::Text("0");
}

}  // namespace

void RegisterSignOnProcedures(ProcedureTable& table) {
  table.Add({"ZDS SIGNON SETUP", Access::Always, {}, SignonSetup});
  table.Add({"ZDS INTRO MSG", Access::Always, {}, IntroMessage});
  table.Add({"ZDS AV CODE", Access::Always, {}, AvCode});
  table.Add({"ZDS CVC", Access::Always, {}, ChangeVerifyCode});
  table.Add({"ZDS AV HELP", Access::Always, {}, AvHelp});
  table.Add({"ZDS DIVISION GET", Access::Always, {}, DivisionGet});
  table.Add({"ZDS DIVISION SET", Access::Always, {}, DivisionSet});
}

}  // namespace kestro
