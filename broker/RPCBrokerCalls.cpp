// The broker's calls, the context selection and the keep-alive.

#include <cstdint>
#include <optional>

#include "base/Strings.h"
#include "broker/CodeRows.h"
#include "broker/ParamEncoding.h"
#include "broker/RPCBroker.h"
#include "broker/WireFormat.h"

namespace broker {

std::string TRPCBroker::CallForBuffer() {
  SetConnected(true);
  return RunExchange([this] {
    return process_.transport.SendRequest(socket_, remoteProcedure_, rpcVersion_, callTimeLimit_,
                                          &param_);
  });
}

std::string TRPCBroker::RunExchange(const std::function<Reply()>& exchange) {
  bool restartTimer = timer_->Enabled();
  if (restartTimer) timer_->SetEnabled(false);
  std::optional<EBrokerError> failure;
  std::string text;
  try {
    Reply reply = exchange();
    text = std::move(reply.text);
    if (!reply.segment1.empty()) process_.ports.ui.ShowMessage(reply.segment1);
  } catch (const EBrokerError& e) {
    failure.emplace(e.Message(), e.Action(), e.Code(), e.ErrorText());
    if (!signingOn_ && (IsConnectionError(e.Code()) || e.Action() == "connection lost")) {
      SetConnected(false);
      restartTimer = false;
    }
  }
  if (clearParameters_) param_.Clear();
  if (restartTimer) timer_->SetEnabled(true);
  if (failure) throw *failure;
  return text;
}

void TRPCBroker::Call() {
  if (clearResults_) Results.Clear();
  base::TStringList lines;
  lines.SetText(CallForBuffer());
  Results.AddStrings(lines);
}

std::string TRPCBroker::PipelineRequest() {
  std::string request;
  try {
    request = RequestMessage(rpcVersion_, remoteProcedure_, EncodeParams(&param_));
  } catch (const EBrokerError&) {
    if (clearParameters_) param_.Clear();
    throw;
  }
  if (clearParameters_) param_.Clear();
  return request;
}

void TRPCBroker::SendPipelined(const std::vector<std::string>& requests) {
  SetConnected(true);
  RunExchange([this, &requests] {
    process_.transport.SendRequests(socket_, requests, callTimeLimit_);
    return Reply{};
  });
}

void TRPCBroker::NextPipelinedReply() {
  if (clearResults_) Results.Clear();
  base::TStringList lines;
  lines.SetText(RunExchange([this] { return process_.transport.NextReply(socket_); }));
  Results.AddStrings(lines);
}

std::string TRPCBroker::CallForText() {
  return CallForBuffer();
}

void TRPCBroker::CallIntoList(base::TStringList& target) {
  target.SetText(CallForBuffer());
}

bool TRPCBroker::CreateContext(const std::string& optionName) {
  SetConnected(true);
  // A broker of its own shares the connection, so this broker's call settings stay as they are.
  TRPCBroker context(process_);
  context.SetServer(server_);
  context.ListenerPort = ListenerPort;
  context.DebugMode = DebugMode;
  context.SetConnected(true);
  context.SetRemoteProcedure("NQP CREATE CONTEXT");
  context.Param()[0].Value = Encrypt(optionName);
  context.Param()[0].Kind = pkLiteral;
  return context.CallForText() == "1";
}

void TRPCBroker::KeepAlive() {
  const bool keptClear = clearParameters_;
  TParams keptParams;
  keptParams.Assign(param_);
  const std::string keptProcedure = remoteProcedure_;
  const std::string keptVersion = rpcVersion_;
  struct Restore {
    TRPCBroker& b;
    bool clear;
    TParams& params;
    const std::string& procedure;
    const std::string& version;
    ~Restore() {
      b.clearParameters_ = clear;
      b.param_.Assign(params);
      b.SetRemoteProcedure(procedure);
      b.SetRpcVersion(version);
    }
  } restore{*this, keptClear, keptParams, keptProcedure, keptVersion};
  SetRemoteProcedure("NQP IM HERE");
  SetClearParameters(true);
  SetRpcVersion("1.106");
  CallForText();
}

void TRPCBroker::SetKeepAliveFromBrokerInfo() {
  if (Results.Count() < 1) return;
  // The first line is the server's idle time-out in seconds.
  const int32_t n = base::StrToInt(Results[0]);
  // Time-outs under 15 seconds are not followed: a tick every few seconds would keep the
  // interface busy with keep-alive calls, so such a server keeps the default interval.
  if (n <= 14) return;
  // A tick at 45 % of the time-out (n * 1000 ms * 0.45): two ticks fall within every time-out,
  // so a tick held back by a running call still comes in time. The default 81 000 ms is this
  // rule for a time-out of 180 seconds.
  const uint64_t interval = static_cast<uint64_t>(n) * 10 * 45;
  timer_->SetInterval(interval > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(interval));
}

}  // namespace broker
