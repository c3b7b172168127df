#pragma once
// The wire transport: opens a connection with the call-back handshake, exchanges one message
// for one reply within the time limit, says farewell, and raises every failure as
// EBrokerError. One object per process holds the transport's flags.

#include <chrono>
#include <string>

#include "broker/BrokerError.h"
#include "broker/BrokerUi.h"
#include "broker/Params.h"
#include "broker/ReplyReader.h"
#include "platform/Net.h"

namespace broker {

using platform::SocketHandle;

class Transport {
 public:
  Transport(platform::Net& net, BrokerUi& ui) : net_(net), ui_(ui) {}

  SocketHandle OpenConnection(bool debugMode, const std::string& server, int port, int timeLimit);
  Reply SendRequest(SocketHandle s, const std::string& procedure, const std::string& rpcVersion,
                    int timeLimit, TParams* params);
  // Sends "{NQP}" + message and returns the reply text; a late reply is dropped first.
  std::string ExchangeMessage(SocketHandle s, const std::string& message);
  void CloseConnection(SocketHandle s);
  // Closes a connection at once, without the farewell (after a failed connect).
  void Abandon(SocketHandle s);
  // Code 0 takes the last socket error; 10004 from there marks the exchange as interrupted.
  [[noreturn]] void RaiseBrokerError(const std::string& action, int code);

  bool ConnectionOpen() const { return connectionOpen_; }
  bool Interrupted() const { return interrupted_; }
  int TimeLimit() const { return timeLimit_; }
  const std::string& Segment1() const { return segment1_; }
  const std::string& Segment2() const { return segment2_; }

  // Milliseconds the current blocking call may still wait; -1 without a time limit.
  int WaitLimit() const;

 private:
  friend class SocketSource;
  platform::Net& net_;
  BrokerUi& ui_;
  bool connectionOpen_ = false;
  bool interrupted_ = false;
  bool callInProgress_ = false;
  bool limited_ = false;  // false in debug mode: no call is ever cancelled
  int timeLimit_ = 30;
  std::chrono::steady_clock::time_point callStart_{};
  std::string segment1_;
  std::string segment2_;
  SocketHandle closedSocket_ = platform::kInvalidSocket;  // handed back by a lost handshake
};

}  // namespace broker
