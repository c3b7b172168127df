#pragma once
// Fault injection for tests. A rule names a target (the handshake, one procedure, or "*" for
// every procedure) and what goes wrong there:
//
//   TARGET: [after N] [times N] ACTION [ARGUMENT]
//
//   handshake: reply (connection lost)     answer the connect message with this text, no call back
//   handshake: delay 2000                  wait 2000 ms before answering
//   handshake: no-callback                 answer "accept" but never call back
//   ZDS INTRO MSG: close-mid-reply         send the reply without its end mark, then close
//   NQP IM HERE: close                     close without any reply
//   NQP IM HERE: reset                     reset the connection (the client sees ECONNRESET)
//   KXSIM ECHO: server-error Out of cheese answer with a server error and this reason
//   KXSIM ECHO: reply A\nB                 answer with this text instead ("\n" is a line break)
//   KXSIM ECHO: segment1 Note for the user put this text into segment 1 of the reply
//   *: times 1 delay 500                   only the next matching call is delayed
//   MQR VALIDATOR: after 99 times 1 close  the 100th matching call is closed
//
// Rules come from the command line (fixed for the server's life) and from a control file that
// is read again whenever its content changes (its "times" counters start afresh then).
// Lines that are empty or start with "#" are skipped.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

struct FaultRule {
  enum class Action {
    Delay,
    Close,
    CloseMidReply,
    ServerError,
    Reply,
    Segment1,
    NoCallback,
    Reset
  };
  std::string target;
  int times = -1;  // -1: every time
  int after = 0;   // matching calls let through before the rule applies
  Action action = Action::Delay;
  int delayMs = 0;
  std::string text;
};

bool ParseFaultRule(std::string_view line, FaultRule& rule, std::string& error);

// What to do to one handshake or call; several rules may combine.
struct FaultPlan {
  int delayMs = 0;
  bool close = false;
  bool closeMidReply = false;
  bool noCallback = false;
  bool reset = false;
  std::optional<std::string> serverError;
  std::optional<std::string> reply;
  std::optional<std::string> segment1;
  bool Any() const {
    return delayMs > 0 || close || closeMidReply || noCallback || reset || serverError || reply ||
           segment1;
  }
  std::string Describe() const;
};

class Faults {
 public:
  // Throws std::invalid_argument for a rule that does not parse.
  void AddRule(std::string_view line);
  void SetControlFile(std::string path);
  // The plan for "handshake" or a procedure name; uses up one of each matching counted rule.
  FaultPlan Take(const std::string& target);

 private:
  void ReloadControlFile();
  static void Apply(std::vector<FaultRule>& rules, const std::string& target, FaultPlan& plan);

  std::mutex mutex_;
  std::vector<FaultRule> fixed_;
  std::string controlPath_;
  std::string controlContent_;
  std::vector<FaultRule> controlled_;
};

}  // namespace kestro
