#include "kestro/call/RunCall.h"

#include <ostream>

#include "broker/RPCBroker.h"

namespace kestro::call {

int RunCall(const CallOptions& options, broker::BrokerProcess& process, std::ostream& out,
            std::ostream& err) {
  try {
    broker::TRPCBroker broker(process, "RPCBroker1");
    broker.SetServer(options.server);
    broker.ListenerPort = options.port;
    broker.SetConnected(true);
    if (!options.context.empty() && !broker.CreateContext(options.context)) {
      err << "The server refused the context " << options.context << ".\n";
      return kExitContextRefused;
    }
    broker.SetRemoteProcedure(options.procedure);
    for (size_t i = 0; i < options.params.size(); ++i) {
      broker::TParamRecord& record = broker.Param()[static_cast<int>(i)];
      const CallParam& param = options.params[i];
      if (param.list) {
        record.Kind = broker::pkList;
        for (const auto& [subscript, value] : param.pairs) record.Mult.Add(subscript, value);
      } else {
        record.Kind = broker::pkLiteral;
        record.Value = param.value;
      }
    }
    broker.Call();
    for (int i = 0; i < broker.Results.Count(); ++i) out << broker.Results[i] << "\n";
    out.flush();
    broker.SetConnected(false);
    return kExitOk;
  } catch (const base::Exception& e) {
    err << e.Message() << "\n";
    return kExitBrokerError;
  }
}

}  // namespace kestro::call
