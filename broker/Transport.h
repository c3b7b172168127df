#pragma once
// The wire transport: opens a connection with the call-back handshake, exchanges one message
// for one reply within the time limit, says farewell, and raises every failure as
// EBrokerError. Each open connection keeps its own flags and its own bytes received but not
// yet read, so that two connections of one process never disturb each other.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
  // Code 0 takes the last socket error.
  [[noreturn]] void RaiseBrokerError(const std::string& action, int code);

  // Pipelining: the server answers the messages of a connection in order, so several requests
  // can go out at once and their replies be read afterwards, one NextReply each, in the order
  // sent. NextReply raises what ExchangeMessage raises for its reply. Replies that are still
  // owed when the next exchange starts (after a failure, say) are read and dropped first.
  void SendRequests(SocketHandle s, const std::vector<std::string>& messages, int timeLimit);
  Reply NextReply(SocketHandle s);
  int RepliesOwed(SocketHandle s) const;

  bool ConnectionOpen(SocketHandle s) const;
  // A call on the connection waits for its reply. The window thread handles its messages
  // meanwhile; a call that one of them asks for is refused with 10036, since one connection
  // carries one call at a time.
  bool CallInProgress(SocketHandle s) const;
  int OpenConnections() const;
  // A time limit ran out (or a pipeline was left unread): late replies wait to be dropped.
  bool Interrupted(SocketHandle s) const;
  int TimeLimit(SocketHandle s) const;

 private:
  friend class SocketSource;
  struct Connection {
    bool open = false;
    bool handedBack = false;  // closed by a lost handshake: nothing may be sent on it again
    bool limited = false;     // false in debug mode: no call is ever cancelled
    bool callInProgress = false;
    int timeLimit = 30;
    std::chrono::steady_clock::time_point callStart{};
    // Replies sent for and not read: the rest of a pipeline, or late replies to drop.
    int owed = 0;
    int late = 0;
    EndRule lateRule = EndRule::LastByteOfChunk;
    bool lateMidText = false;  // the first late reply's segments were read already
    EndRule readRule = EndRule::LastByteOfChunk;  // of the reply being read
    bool readingText = false;                     // its segments are in
    // What one receive brought and the reader has not taken yet; allocated on the first
    // receive, and left uninitialised since only received bytes are ever read from it.
    std::unique_ptr<char[]> input;
    size_t inputAt = 0;
    size_t inputEnd = 0;
  };

  Connection& At(SocketHandle s) { return connections_[s]; }
  const Connection* Find(SocketHandle s) const;
  [[noreturn]] void Fail(Connection* c, const std::string& action, int code);
  // Raises 10036, leaving the call in flight as it is, when the connection has one.
  void RefuseWhileInFlight(const Connection& c) const;
  void DropLateReplies(Connection& c, SocketHandle s);
  void Send(Connection& c, SocketHandle s, const std::string& framed);
  Reply Exchange(Connection& c, SocketHandle s, const std::string& message);
  Reply Read(Connection& c, SocketHandle s, EndRule rule);
  int WaitLimit(const Connection& c) const;

  platform::Net& net_;
  BrokerUi& ui_;
  std::map<SocketHandle, Connection> connections_;
};

}  // namespace broker
