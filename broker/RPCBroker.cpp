#include "broker/RPCBroker.h"

#include "base/Strings.h"
#include "broker/RegistryStrings.h"
#include "broker/SignOn.h"
#include "platform/CallbackErrors.h"

namespace broker {
TRPCBroker::TRPCBroker(BrokerProcess& process, std::string name)
    : Name(std::move(name)), process_(process) {
  platform::Registry& registry = process_.ports.registry;
  clearParameters_ = base::StrToInt(ReadMachineSetting(registry, kClearParametersSetting)) != 0;
  clearResults_ = base::StrToInt(ReadMachineSetting(registry, kClearResultsSetting)) != 0;
  param_.OwnerName = [this] { return Name; };
  server_ = ReadMachineSetting(registry, kServerSetting).substr(0, 255);
  timer_ = process_.ports.timers.CreateTimer();
  ListenerPort = base::StrToInt(ReadMachineSetting(registry, kListenerPortSetting));
  PipelineValidation = ReadMachineSetting(registry, kPipelineValidationSetting) == "1";
  timer_->SetEnabled(false);
  timer_->SetInterval(kKeepAliveInterval);
  timer_->OnTimer = [this] { platform::GuardCallback([this] { KeepAlive(); }); };
  process_.ports.ui.ProcessMessages();
}

TRPCBroker::~TRPCBroker() {
  Loading = false;
  try {
    SetConnected(false);
  } catch (...) {
    // closing never raises the transport's errors; nothing else may leave a destructor
  }
  process_.connections.Remove(this);
}

void TRPCBroker::SetClearParameters(bool value) {
  if (value) param_.Clear();
  clearParameters_ = value;
}

void TRPCBroker::SetClearResults(bool value) {
  if (value) Results.Clear();
  clearResults_ = value;
}

void TRPCBroker::SetRemoteProcedure(const std::string& value) {
  remoteProcedure_ = value.substr(0, 100);
}

void TRPCBroker::SetRpcVersion(const std::string& value) {
  rpcVersion_ = value.substr(0, 255);
}

void TRPCBroker::SetServer(const std::string& value) {
  const std::string kept = value.substr(0, 255);
  if (kept != server_ && connected_) SetConnected(false);
  server_ = kept;
}

void TRPCBroker::SetCallTimeLimit(int32_t seconds) {
  if (seconds != callTimeLimit_) callTimeLimit_ = seconds > 30 ? seconds : 30;
}

std::string TRPCBroker::ConnectionKey() const {
  return server_ + ":" + std::to_string(ListenerPort);
}

void TRPCBroker::SetConnected(bool value) {
  if (Loading || value == connected_) return;
  if (value) {
    Connect();
  } else {
    Disconnect();
  }
}

void TRPCBroker::StartClientAgent() {
  const std::string folder = ReadMachineSetting(process_.ports.registry, kClientAgentFolderSetting);
  const std::string program = folder.empty() ? "Tessiq.Exe" : folder + "\\Tessiq.Exe";
  platform::Processes& processes = process_.ports.processes;
  // Whether the agent runs is not the broker's concern.
  if (const auto started = processes.Create(program, platform::ShowState::NoActivate)) {
    processes.WaitForInputIdle(*started);
    processes.CloseHandles(*started);
  }
}

void TRPCBroker::Connect() {
  const std::string key = ConnectionKey();
  Transport& transport = process_.transport;
  bool opened = false;
  try {
    TRPCBroker* sharing = process_.connections.Find(key);
    socket_ = sharing != nullptr ? sharing->Socket() : 0;
    connected_ = true;
    if (socket_ != 0) {
      process_.connections.Add(key, this);
      return;
    }
    StartClientAgent();
    socket_ = transport.OpenConnection(DebugMode, server_, ListenerPort, callTimeLimit_);
    opened = true;
    signingOn_ = true;
    struct SignedOn {
      bool& flag;
      ~SignedOn() { flag = false; }
    } signedOn{signingOn_};
    SignOn(*this);
    timer_->SetEnabled(true);
    process_.connections.Add(key, this);
    CreateContext("");
  } catch (const EBrokerError& e) {
    // A failed connect leaves nothing behind: no entry, no timer, no open socket.
    process_.connections.Remove(this);
    timer_->SetEnabled(false);
    if (opened && process_.connections.Find(key) == nullptr) {
      if (e.Code() == kErrSignOn) {
        transport.CloseConnection(socket_);
      } else {
        transport.Abandon(socket_);
      }
    }
    socket_ = 0;
    connected_ = false;
    throw;
  } catch (...) {
    process_.connections.Remove(this);
    timer_->SetEnabled(false);
    if (opened && process_.connections.Find(key) == nullptr) transport.Abandon(socket_);
    socket_ = 0;
    connected_ = false;
    throw;
  }
}

void TRPCBroker::Disconnect() {
  // Work a message started while this connection's call waits for its reply must not close it
  // under that call.
  if (process_.transport.CallInProgress(socket_)) throw MakeBrokerError("send", kErrInProgress);
  const std::string key = ConnectionKey();
  process_.connections.Remove(this);
  const bool stillUsed = process_.connections.Find(key) != nullptr;
  timer_->SetEnabled(false);
  // A connection another broker still uses stays open for it.
  if (!stillUsed) process_.transport.CloseConnection(socket_);
  socket_ = 0;
  connected_ = false;
}

}  // namespace broker
