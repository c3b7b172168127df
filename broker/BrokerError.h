#pragma once
// The error of the transport and of the broker: the failed step, a Winsock or broker code and
// its text, and the message shown to the user built from them.

#include <string>

#include "base/Exception.h"

namespace broker {

class EBrokerError : public base::Exception {
 public:
  EBrokerError(std::string message, std::string action, int code, std::string errorText)
      : Exception(std::move(message)),
        action_(std::move(action)),
        code_(code),
        errorText_(std::move(errorText)) {}
  const std::string& Action() const { return action_; }
  int Code() const { return code_; }
  const std::string& ErrorText() const { return errorText_; }

 private:
  std::string action_;
  int code_;
  std::string errorText_;
};

// Broker codes.
inline constexpr int kErrServer = 20002;
inline constexpr int kErrSignOn = 20004;
inline constexpr int kErrConnectionList = 20005;
// A request that cannot be framed is refused with the Winsock code for an over-long message.
inline constexpr int kErrMessageSize = 10040;
// A call asked for while another one on the same connection waits for its reply (a window
// message handled during the wait); nothing was sent.
inline constexpr int kErrInProgress = 10036;

// The text for a code, or the code in decimal when it has none.
std::string BrokerErrorText(int code);

// "Error encountered." LF "Function was: " action LF "Error was: " text.
std::string BrokerErrorMessage(const std::string& action, const std::string& errorText);

// The error for an action and a code already settled (no look-up of the last socket error).
EBrokerError MakeBrokerError(const std::string& action, int code);

// True for the network-down and connection errors that end a connection (10050 to 10058).
inline bool IsConnectionError(int code) {
  return code >= 10050 && code <= 10058;
}

}  // namespace broker
