#include "broker/Transport.h"

#include <algorithm>

#include "broker/ParamEncoding.h"
#include "broker/WireFormat.h"

namespace broker {

// The reply's bytes from a connection: what the last receive brought and the reader has not
// taken, else one receive of what has arrived, waiting within what is left of the time limit.
class SocketSource : public ByteSource {
 public:
  SocketSource(Transport& transport, Transport::Connection& c, SocketHandle s, bool restartClock)
      : transport_(transport), c_(c), s_(s), restartClock_(restartClock) {}
  int Available(const char*& data) override {
    if (c_.inputAt == c_.inputEnd) {
      if (restartClock_) c_.callStart = std::chrono::steady_clock::now();
      if (!c_.input) c_.input.reset(new char[kChunkSize]);
      const int n = transport_.net_.Recv(s_, c_.input.get(), kChunkSize, transport_.WaitLimit(c_));
      if (n <= 0) return n;
      c_.inputAt = 0;
      c_.inputEnd = static_cast<size_t>(n);
    }
    data = c_.input.get() + c_.inputAt;
    return static_cast<int>(c_.inputEnd - c_.inputAt);
  }
  void Take(size_t n) override { c_.inputAt += n; }

 private:
  Transport& transport_;
  Transport::Connection& c_;
  SocketHandle s_;
  bool restartClock_;
};

int Transport::WaitLimit(const Connection& c) const {
  if (!c.limited) return -1;
  const auto allowance = std::chrono::milliseconds(c.timeLimit > 0 ? c.timeLimit * 1000 : 100);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      c.callStart + allowance - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

const Transport::Connection* Transport::Find(SocketHandle s) const {
  const auto it = connections_.find(s);
  return it == connections_.end() ? nullptr : &it->second;
}

bool Transport::ConnectionOpen(SocketHandle s) const {
  const Connection* c = Find(s);
  return c != nullptr && c->open;
}

bool Transport::CallInProgress(SocketHandle s) const {
  const Connection* c = Find(s);
  return c != nullptr && c->callInProgress;
}

void Transport::RefuseWhileInFlight(const Connection& c) const {
  if (c.callInProgress) throw MakeBrokerError("send", kErrInProgress);
}

int Transport::OpenConnections() const {
  return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                        [](const auto& entry) { return entry.second.open; }));
}

bool Transport::Interrupted(SocketHandle s) const {
  const Connection* c = Find(s);
  return c != nullptr && c->late > 0;
}

int Transport::TimeLimit(SocketHandle s) const {
  const Connection* c = Find(s);
  return c != nullptr ? c->timeLimit : 0;
}

int Transport::RepliesOwed(SocketHandle s) const {
  const Connection* c = Find(s);
  return c != nullptr ? c->owed : 0;
}

void Transport::RaiseBrokerError(const std::string& action, int code) {
  Fail(nullptr, action, code);
}

void Transport::Fail(Connection* c, const std::string& action, int code) {
  ui_.SetBusyCursor(false);
  bool timedOut = false;
  if (code < 0) {
    code = 0;
  } else if (code == 0) {
    code = net_.LastError();
    timedOut = code == platform::kErrInterrupted;
  }
  if (c != nullptr) {
    if (timedOut) {
      // The replies still owed arrive later and are dropped before the next exchange.
      if (c->owed > 0) {
        c->late = c->owed;
        c->lateRule = c->readRule;
        c->lateMidText = c->readingText;
      } else if (c->late == 0) {
        c->late = 1;
        c->lateRule = EndRule::LastByteOfChunk;
        c->lateMidText = false;
      }
    } else if (code == kErrServer && c->owed > 0) {
      // A server error ends a pipeline early; its later replies must not answer later calls.
      c->late = c->owed;
      c->lateRule = EndRule::FirstEndMark;
      c->lateMidText = false;
    }
    c->owed = 0;
    c->readingText = false;
    c->callInProgress = false;
  }
  throw MakeBrokerError(action, code);
}

SocketHandle Transport::OpenConnection(bool debugMode, const std::string& server, int port,
                                       int timeLimit) {
  ui_.SetBusyCursor(true);
  if (const int rc = net_.Startup(); rc != 0) Fail(nullptr, "WSAStartup", rc);

  // A connect that fails part-way gives back what it took.
  SocketHandle first = platform::kInvalidSocket;
  SocketHandle listener = platform::kInvalidSocket;
  SocketHandle state = platform::kInvalidSocket;  // the key of this connection's flags so far
  bool done = false;
  struct Release {
    Transport& t;
    SocketHandle& first;
    SocketHandle& listener;
    SocketHandle& state;
    bool& done;
    ~Release() {
      if (done) return;
      if (first != platform::kInvalidSocket) t.net_.Close(first);
      if (listener != platform::kInvalidSocket) t.net_.Close(listener);
      if (state != platform::kInvalidSocket) t.connections_.erase(state);
      t.net_.Cleanup();
    }
  } release{*this, first, listener, state, done};

  std::string localName;
  if (!net_.LocalHostName(localName)) Fail(nullptr, "gethostname (local)", 0);
  platform::HostEntry local;
  if (!net_.LookUpName(localName, local)) Fail(nullptr, "gethostbyname", 0);

  platform::HostEntry remote;
  const bool found = platform::IsDottedAddress(server) ? net_.LookUpAddress(server, remote)
                                                       : net_.LookUpName(server, remote);
  if (!found) Fail(nullptr, "Error Identifying Remote Host " + server, 0);

  first = net_.Socket();
  if (first == platform::kInvalidSocket) Fail(nullptr, "socket", 0);
  // A socket number the system hands out anew starts with fresh flags.
  state = first;
  Connection& c = connections_[first] = Connection{};
  c.timeLimit = timeLimit;
  c.limited = !debugMode;
  c.callStart = std::chrono::steady_clock::now();
  if (!net_.Connect(first, remote.firstAddress, static_cast<uint16_t>(port), WaitLimit(c)))
    Fail(&c, "connect", 0);
  std::string callAddress;
  uint16_t callPort = 0;
  if (!net_.LocalAddress(first, callAddress, callPort)) Fail(&c, "getsockname", 0);

  listener = net_.Socket();
  if (listener == platform::kInvalidSocket) Fail(&c, "socket (listening)", 0);
  if (!net_.Bind(listener, callAddress, 0)) Fail(&c, "bind", 0);
  std::string listenAddress;
  uint16_t listenPort = 0;
  if (!net_.LocalAddress(listener, listenAddress, listenPort)) Fail(&c, "getsockname", 0);
  if (!net_.Listen(listener, 1)) Fail(&c, "listen", 0);

  // The server calls back to the address the listener is bound to, which is the call
  // socket's own address; the host name's address may be another one of this machine.
  const std::string message = ConnectMessage(listenAddress, listenPort, local.officialName);
  if (debugMode) {
    ui_.SetBusyCursor(false);
    ui_.ShowMessage("Start M job D EN^NQPTCP\r\nAddr = " + listenAddress +
                    "\r\nPort = " + std::to_string(listenPort));
  }

  const std::string reply = Exchange(c, first, message).text;
  if (reply == "accept") {
    if (!net_.SetLingerZero(first)) Fail(&c, "setsockopt (connect)", 0);
    const SocketHandle closing = first;
    first = platform::kInvalidSocket;
    if (!net_.Close(closing)) Fail(&c, "closesocket", 0);
    c.callStart = std::chrono::steady_clock::now();
    const SocketHandle call = net_.Accept(listener, WaitLimit(c));
    if (call == platform::kInvalidSocket) Fail(&c, "accept", 0);
    if (!net_.SetLingerZero(listener)) {
      net_.Close(call);
      Fail(&c, "setsockopt (connect)", 0);
    }
    const SocketHandle closingListener = listener;
    listener = platform::kInvalidSocket;
    if (!net_.Close(closingListener)) {
      net_.Close(call);
      Fail(&c, "closesocket (listening)", 0);
    }
    // The flags move to the call socket; the first socket's unread bytes stay behind with it.
    Connection open;
    open.limited = c.limited;
    open.timeLimit = c.timeLimit;
    open.open = true;
    connections_.erase(state);
    connections_[call] = std::move(open);
    done = true;
    ui_.SetBusyCursor(false);
    return call;
  }
  if (reply == "(connection lost)") {
    if (!net_.SetLingerZero(first)) Fail(&c, "setsockopt (connect)", 0);
    done = true;
    net_.Close(first);
    net_.Close(listener);
    net_.Cleanup();
    ui_.SetBusyCursor(false);
    // Nothing may be sent on it again, even when the system hands its number out anew.
    c.handedBack = true;
    return first;
  }
  Fail(&c, "NetCall", kErrServer);
}

Reply Transport::SendRequest(SocketHandle s, const std::string& procedure,
                             const std::string& rpcVersion, int timeLimit, TParams* params) {
  Connection& c = At(s);
  RefuseWhileInFlight(c);
  c.timeLimit = timeLimit;
  const bool busy = procedure != "NQP IM HERE";
  if (busy) ui_.SetBusyCursor(true);
  std::string message;
  try {
    message = RequestMessage(rpcVersion, procedure, EncodeParams(params));
  } catch (const EBrokerError&) {
    ui_.SetBusyCursor(false);
    throw;
  }
  Reply reply = Exchange(c, s, message);
  ui_.SetBusyCursor(false);
  return reply;
}

std::string Transport::ExchangeMessage(SocketHandle s, const std::string& message) {
  return Exchange(At(s), s, message).text;
}

Reply Transport::Exchange(Connection& c, SocketHandle s, const std::string& message) {
  RefuseWhileInFlight(c);
  c.callInProgress = true;
  c.callStart = std::chrono::steady_clock::now();
  DropLateReplies(c, s);
  Send(c, s, kFrame + message);
  c.owed = 1;
  Reply reply = Read(c, s, EndRule::LastByteOfChunk);
  c.callInProgress = false;
  return reply;
}

void Transport::SendRequests(SocketHandle s, const std::vector<std::string>& messages,
                             int timeLimit) {
  Connection& c = At(s);
  RefuseWhileInFlight(c);
  c.timeLimit = timeLimit;
  c.callInProgress = true;
  c.callStart = std::chrono::steady_clock::now();
  ui_.SetBusyCursor(true);
  DropLateReplies(c, s);
  std::string framed;
  for (const std::string& message : messages) framed += kFrame + message;
  // All in one send: the server reads while it answers, and a pipeline's replies are far
  // smaller than what the system buffers for a connection, so neither side waits on the other.
  Send(c, s, framed);
  c.owed = static_cast<int>(messages.size());
  c.callInProgress = false;
  ui_.SetBusyCursor(false);
}

Reply Transport::NextReply(SocketHandle s) {
  Connection& c = At(s);
  RefuseWhileInFlight(c);
  if (c.owed <= 0) Fail(&c, "recv", platform::kErrNotSocket);
  // Each reply has the whole time limit from the moment the one before it was in.
  c.callInProgress = true;
  c.callStart = std::chrono::steady_clock::now();
  ui_.SetBusyCursor(true);
  Reply reply = Read(c, s, EndRule::FirstEndMark);
  c.callInProgress = false;
  ui_.SetBusyCursor(false);
  return reply;
}

void Transport::Send(Connection& c, SocketHandle s, const std::string& framed) {
  if (c.handedBack) Fail(&c, "send", platform::kErrNotSocket);
  if (!net_.Send(s, framed.data(), framed.size(), WaitLimit(c))) Fail(&c, "send", 0);
}

Reply Transport::Read(Connection& c, SocketHandle s, EndRule rule) {
  SocketSource source(*this, c, s, false);
  Reply reply;
  c.readRule = rule;
  c.readingText = false;
  ReadOutcome outcome = ReadSegments(source, reply);
  if (outcome == ReadOutcome::Complete) {
    c.readingText = true;
    outcome = ReadText(source, reply.text, rule);
  }
  switch (outcome) {
    case ReadOutcome::Complete:
      break;
    case ReadOutcome::Failed:
      Fail(&c, "recv", 0);
    case ReadOutcome::Closed:
      Fail(&c, "connection lost", 0);
  }
  c.readingText = false;
  --c.owed;
  if (!reply.text.empty() && reply.text[0] == kServerErrorMark)
    Fail(&c, reply.text.substr(1), kErrServer);
  return reply;
}

void Transport::DropLateReplies(Connection& c, SocketHandle s) {
  // A pipeline left unread counts as late replies.
  if (c.owed > 0) {
    c.late += c.owed;
    c.owed = 0;
    c.lateRule = EndRule::FirstEndMark;
    c.lateMidText = false;
  }
  if (c.late == 0) return;
  const int kept = c.timeLimit;
  c.timeLimit = 0;
  SocketSource late(*this, c, s, true);
  while (c.late > 0) {
    ReadOutcome dropped = ReadOutcome::Complete;
    if (c.lateRule == EndRule::FirstEndMark && !c.lateMidText) {
      Reply skipped;
      dropped = ReadSegments(late, skipped);
      if (dropped == ReadOutcome::Complete) c.lateMidText = true;
    }
    if (dropped == ReadOutcome::Complete) dropped = DropReply(late, c.lateRule);
    // A late reply not yet read to its end must not pass for the answer to this request: the
    // call fails and the next one goes on dropping it.
    if (dropped != ReadOutcome::Complete) {
      c.timeLimit = kept;
      Fail(&c, dropped == ReadOutcome::Failed ? "recv" : "connection lost", 0);
    }
    --c.late;
    c.lateMidText = false;
  }
  c.timeLimit = kept;
  c.callStart = std::chrono::steady_clock::now();
}

void Transport::CloseConnection(SocketHandle s) {
  const auto it = connections_.find(s);
  if (it == connections_.end()) return;
  Connection& c = it->second;
  // The call in flight still reads from the socket: it stays open until that call is done.
  RefuseWhileInFlight(c);
  c.late = 0;
  c.owed = 0;
  if (!c.open) {
    connections_.erase(it);
    return;
  }
  ui_.SetBusyCursor(true);
  if (s <= 0) {
    ui_.SetBusyCursor(false);
    return;
  }
  try {
    Exchange(c, s, FarewellMessage());
    if (!net_.SetLingerZero(s)) Fail(&c, "setsockopt (connect)", 0);
    net_.Close(s);
    s = platform::kInvalidSocket;
    if (const int rc = net_.Cleanup(); rc != 0) Fail(&c, "WSACleanup", rc);
  } catch (const EBrokerError&) {
    // A farewell that fails still ends the connection: close what is left, quietly.
    if (s != platform::kInvalidSocket) {
      net_.SetLingerZero(s);
      net_.Close(s);
      net_.Cleanup();
    }
  }
  connections_.erase(it);
  ui_.SetBusyCursor(false);
}

void Transport::Abandon(SocketHandle s) {
  const auto it = connections_.find(s);
  if (it == connections_.end()) return;
  if (it->second.open && s > 0) {
    net_.SetLingerZero(s);
    net_.Close(s);
    net_.Cleanup();
  }
  connections_.erase(it);
}

}  // namespace broker
