#include "broker/Transport.h"

#include "broker/ParamEncoding.h"
#include "broker/WireFormat.h"

namespace broker {

// The reply's bytes from a socket, each read within what is left of the time limit.
class SocketSource : public ByteSource {
 public:
  SocketSource(Transport& transport, SocketHandle s, bool restartClock)
      : transport_(transport), s_(s), restartClock_(restartClock) {}
  int Read(char* buffer, size_t size) override {
    if (restartClock_) transport_.callStart_ = std::chrono::steady_clock::now();
    return transport_.net_.Recv(s_, buffer, size, transport_.WaitLimit());
  }

 private:
  Transport& transport_;
  SocketHandle s_;
  bool restartClock_;
};

int Transport::WaitLimit() const {
  if (!limited_) return -1;
  const auto allowance = std::chrono::milliseconds(timeLimit_ > 0 ? timeLimit_ * 1000 : 100);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      callStart_ + allowance - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void Transport::RaiseBrokerError(const std::string& action, int code) {
  ui_.SetBusyCursor(false);
  if (code < 0) {
    code = 0;
  } else if (code == 0) {
    code = net_.LastError();
    if (code == platform::kErrInterrupted) interrupted_ = true;
  }
  callInProgress_ = false;
  throw MakeBrokerError(action, code);
}

SocketHandle Transport::OpenConnection(bool debugMode, const std::string& server, int port,
                                       int timeLimit) {
  interrupted_ = false;
  connectionOpen_ = false;
  closedSocket_ = platform::kInvalidSocket;
  timeLimit_ = timeLimit;
  ui_.SetBusyCursor(true);

  if (const int rc = net_.Startup(); rc != 0) RaiseBrokerError("WSAStartup", rc);
  callInProgress_ = false;
  limited_ = !debugMode;

  // A connect that fails part-way gives back what it took.
  SocketHandle first = platform::kInvalidSocket;
  SocketHandle listener = platform::kInvalidSocket;
  bool done = false;
  struct Release {
    Transport& t;
    SocketHandle& first;
    SocketHandle& listener;
    bool& done;
    ~Release() {
      if (done) return;
      if (first != platform::kInvalidSocket) t.net_.Close(first);
      if (listener != platform::kInvalidSocket) t.net_.Close(listener);
      t.net_.Cleanup();
    }
  } release{*this, first, listener, done};

  std::string localName;
  if (!net_.LocalHostName(localName)) RaiseBrokerError("gethostname (local)", 0);
  platform::HostEntry local;
  if (!net_.LookUpName(localName, local)) RaiseBrokerError("gethostbyname", 0);

  platform::HostEntry remote;
  const bool found = platform::IsDottedAddress(server) ? net_.LookUpAddress(server, remote)
                                                       : net_.LookUpName(server, remote);
  if (!found) RaiseBrokerError("Error Identifying Remote Host " + server, 0);

  first = net_.Socket();
  if (first == platform::kInvalidSocket) RaiseBrokerError("socket", 0);
  callStart_ = std::chrono::steady_clock::now();
  if (!net_.Connect(first, remote.firstAddress, static_cast<uint16_t>(port), WaitLimit()))
    RaiseBrokerError("connect", 0);
  std::string callAddress;
  uint16_t callPort = 0;
  if (!net_.LocalAddress(first, callAddress, callPort)) RaiseBrokerError("getsockname", 0);

  listener = net_.Socket();
  if (listener == platform::kInvalidSocket) RaiseBrokerError("socket (listening)", 0);
  if (!net_.Bind(listener, callAddress, 0)) RaiseBrokerError("bind", 0);
  std::string listenAddress;
  uint16_t listenPort = 0;
  if (!net_.LocalAddress(listener, listenAddress, listenPort)) RaiseBrokerError("getsockname", 0);
  if (!net_.Listen(listener, 1)) RaiseBrokerError("listen", 0);

  // The server calls back to the address the listener is bound to, which is the call
  // socket's own address; the host name's address may be another one of this machine.
  const std::string message = ConnectMessage(listenAddress, listenPort, local.officialName);
  if (debugMode) {
    ui_.SetBusyCursor(false);
    ui_.ShowMessage("Start M job D EN^NQPTCP\r\nAddr = " + listenAddress +
                    "\r\nPort = " + std::to_string(listenPort));
  }

  const std::string reply = ExchangeMessage(first, message);
  if (reply == "accept") {
    if (!net_.SetLingerZero(first)) RaiseBrokerError("setsockopt (connect)", 0);
    const SocketHandle closing = first;
    first = platform::kInvalidSocket;
    if (!net_.Close(closing)) RaiseBrokerError("closesocket", 0);
    callStart_ = std::chrono::steady_clock::now();
    const SocketHandle call = net_.Accept(listener, WaitLimit());
    if (call == platform::kInvalidSocket) RaiseBrokerError("accept", 0);
    if (!net_.SetLingerZero(listener)) {
      net_.Close(call);
      RaiseBrokerError("setsockopt (connect)", 0);
    }
    const SocketHandle closingListener = listener;
    listener = platform::kInvalidSocket;
    if (!net_.Close(closingListener)) {
      net_.Close(call);
      RaiseBrokerError("closesocket (listening)", 0);
    }
    done = true;
    ui_.SetBusyCursor(false);
    connectionOpen_ = true;
    return call;
  }
  if (reply == "(connection lost)") {
    if (!net_.SetLingerZero(first)) RaiseBrokerError("setsockopt (connect)", 0);
    done = true;
    net_.Close(first);
    net_.Close(listener);
    net_.Cleanup();
    ui_.SetBusyCursor(false);
    // Nothing may be sent on it again, even when the system hands its number out anew.
    closedSocket_ = first;
    return first;
  }
  RaiseBrokerError("NetCall", kErrServer);
}

Reply Transport::SendRequest(SocketHandle s, const std::string& procedure,
                             const std::string& rpcVersion, int timeLimit, TParams* params) {
  timeLimit_ = timeLimit;
  const bool busy = procedure != "NQP IM HERE";
  if (busy) ui_.SetBusyCursor(true);
  std::string message;
  try {
    message = RequestMessage(rpcVersion, procedure, EncodeParams(params));
  } catch (const EBrokerError&) {
    ui_.SetBusyCursor(false);
    throw;
  }
  Reply reply;
  reply.text = ExchangeMessage(s, message);
  reply.segment1 = segment1_;
  reply.segment2 = segment2_;
  ui_.SetBusyCursor(false);
  return reply;
}

std::string Transport::ExchangeMessage(SocketHandle s, const std::string& message) {
  callInProgress_ = true;
  callStart_ = std::chrono::steady_clock::now();
  if (interrupted_) {
    const int kept = timeLimit_;
    timeLimit_ = 0;
    SocketSource late(*this, s, true);
    const ReadOutcome dropped = DropReply(late);
    timeLimit_ = kept;
    // A late reply not yet read to its end must not pass for the answer to this request: the
    // call fails and the next one goes on dropping it.
    switch (dropped) {
      case ReadOutcome::Complete:
        break;
      case ReadOutcome::Failed:
        RaiseBrokerError("recv", 0);
      case ReadOutcome::Closed:
        RaiseBrokerError("connection lost", 0);
    }
    interrupted_ = false;
    callStart_ = std::chrono::steady_clock::now();
  }
  if (s == closedSocket_) RaiseBrokerError("send", platform::kErrNotSocket);
  const std::string framed = kFrame + message;
  if (!net_.Send(s, framed.data(), framed.size(), WaitLimit())) RaiseBrokerError("send", 0);

  SocketSource source(*this, s, false);
  Reply reply;
  switch (ReadReply(source, reply)) {
    case ReadOutcome::Complete:
      break;
    case ReadOutcome::Failed:
      RaiseBrokerError("recv", 0);
    case ReadOutcome::Closed:
      RaiseBrokerError("connection lost", 0);
  }
  segment1_ = std::move(reply.segment1);
  segment2_ = std::move(reply.segment2);
  if (!reply.text.empty() && reply.text[0] == kServerErrorMark)
    RaiseBrokerError(reply.text.substr(1), kErrServer);
  callInProgress_ = false;
  return std::move(reply.text);
}

void Transport::CloseConnection(SocketHandle s) {
  interrupted_ = false;
  if (!connectionOpen_) return;
  ui_.SetBusyCursor(true);
  if (s <= 0) {
    ui_.SetBusyCursor(false);
    return;
  }
  try {
    ExchangeMessage(s, FarewellMessage());
    if (!net_.SetLingerZero(s)) RaiseBrokerError("setsockopt (connect)", 0);
    net_.Close(s);
    s = platform::kInvalidSocket;
    limited_ = false;
    if (const int rc = net_.Cleanup(); rc != 0) RaiseBrokerError("WSACleanup", rc);
  } catch (const EBrokerError&) {
    // A farewell that fails still ends the connection: close what is left, quietly.
    if (s != platform::kInvalidSocket) {
      net_.SetLingerZero(s);
      net_.Close(s);
      net_.Cleanup();
    }
  }
  interrupted_ = false;
  connectionOpen_ = false;
  ui_.SetBusyCursor(false);
}

void Transport::Abandon(SocketHandle s) {
  interrupted_ = false;
  if (!connectionOpen_ || s <= 0) return;
  net_.SetLingerZero(s);
  net_.Close(s);
  net_.Cleanup();
  connectionOpen_ = false;
}

}  // namespace broker
