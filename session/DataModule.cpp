#include "session/DataModule.h"

namespace session {

TDM1::TDM1(broker::BrokerProcess& process)
    : RPCBroker1(process, "RPCBroker1"), Channel(RPCBroker1) {
  // The settings the components are designed with; the server and port are replaced from the
  // launch arguments before connecting.
  RPCBroker1.SetClearParameters(true);
  RPCBroker1.SetClearResults(true);
  RPCBroker1.ListenerPort = 9200;
  RPCBroker1.SetRpcVersion("0");
  RPCBroker1.SetServer("BROKERSERVER");

  QDLister1.SetRPCBroker(&Channel);
  QDLister1.FieldNumbers = base::TStringList{".01"};
  QDLister1.DisplayFields = base::TStringList{".01"};
  QDLister1.ListerFlags = {};
  QDLister1.Number = "*";
  QDLister1.ListerOptions = {dbaccess::loQuickList};

  QDGets1.SetRPCBroker(&Channel);
  QDGets1.FieldNumbers = base::TStringList{".01"};
  QDGets1.GetsFlags = {dbaccess::gfExternal, dbaccess::gfInternal};
  QDGets1.GetsOptions = {};

  QDValidator1.SetRPCBroker(&Channel);

  QDFiler1.SetRPCBroker(&Channel);
  QDFiler1.FilerFlags = {};
  QDFiler1.FilerOptions = {};
}

std::vector<std::string> TDM1::NewPersonPage(const std::string& startFrom, int direction) {
  RPCBroker1.SetClearResults(true);
  RPCBroker1.SetClearParameters(true);
  // Persons are listed in the desktop client's context only; a refusal is not examined, the
  // call is made all the same.
  RPCBroker1.CreateContext(kChartContext);
  RPCBroker1.SetRemoteProcedure(kNewPersonProcedure);
  broker::TParamRecord& start = RPCBroker1.Param()[0];
  start.Value = startFrom;
  start.Kind = broker::pkLiteral;
  broker::TParamRecord& way = RPCBroker1.Param()[1];
  way.Value = std::to_string(direction);
  way.Kind = broker::pkLiteral;
  RPCBroker1.Call();
  // The context change goes through a broker of its own and leaves Results as they are.
  const std::vector<std::string> lines = RPCBroker1.Results.ToVector();
  RPCBroker1.CreateContext(kProgramContext);
  return lines;
}

}  // namespace session
