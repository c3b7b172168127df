#include "dbaccess/BrokerChannel.h"

namespace dbaccess {

void BrokerChannel::PrepareForCall() {
  broker_.SetClearResults(true);
  broker_.SetClearParameters(true);
  broker_.SetRpcVersion("1");
}

void BrokerChannel::Load(const RpcCall& call) {
  broker_.SetRemoteProcedure(call.procedure);
  if (!call.rpcVersion.empty()) broker_.SetRpcVersion(call.rpcVersion);
  for (size_t i = 0; i < call.params.size(); ++i) {
    const RpcParam& param = call.params[i];
    broker::TParamRecord& record = broker_.Param()[static_cast<int>(i)];
    record.Mult.Clear();
    if (param.kind == RpcParamKind::List) {
      record.Kind = broker::pkList;
      record.Value.clear();
      for (const auto& [subscript, value] : param.list) record.Mult.Add(subscript, value);
    } else {
      record.Kind = broker::pkLiteral;
      record.Value = param.value;
    }
  }
}

const base::TStringList& BrokerChannel::Call(const RpcCall& call) {
  Load(call);
  broker_.Call();
  return broker_.Results;
}

void BrokerChannel::SendPipelined(std::vector<RpcCall> calls) {
  std::vector<std::string> requests;
  requests.reserve(calls.size());
  for (const RpcCall& call : calls) {
    Load(call);
    requests.push_back(broker_.PipelineRequest());
  }
  broker_.SendPipelined(requests);
}

const base::TStringList& BrokerChannel::NextReply() {
  broker_.NextPipelinedReply();
  return broker_.Results;
}

std::string BrokerChannel::CallForText(const RpcCall& call) {
  Load(call);
  return broker_.CallForText();
}

}  // namespace dbaccess
