#pragma once
// The data-dictionary components' calls made on a TRPCBroker.

#include "broker/RPCBroker.h"
#include "dbaccess/RpcChannel.h"

namespace dbaccess {

class BrokerChannel : public RpcChannel {
 public:
  explicit BrokerChannel(broker::TRPCBroker& broker) : broker_(broker) {}

  broker::TRPCBroker& Broker() { return broker_; }

  void PrepareForCall() override;
  const base::TStringList& Call(const RpcCall& call) override;
  std::string CallForText(const RpcCall& call) override;
  const base::TStringList& Results() const override { return broker_.Results; }
  bool CreateContext(const std::string& context) override { return broker_.CreateContext(context); }
  void SendPipelined(std::vector<RpcCall> calls) override;
  const base::TStringList& NextReply() override;

 private:
  void Load(const RpcCall& call);
  broker::TRPCBroker& broker_;
};

}  // namespace dbaccess
