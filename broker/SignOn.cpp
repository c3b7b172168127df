#include "broker/SignOn.h"
#include "base/Piece.h"

#include "base/Strings.h"
#include "broker/DivisionWindow.h"
#include "broker/RPCBroker.h"
#include "broker/SignOnWindow.h"

namespace broker {
namespace {

// Puts the broker's call settings back however the sign-on ends.
class KeptSettings {
 public:
  explicit KeptSettings(TRPCBroker& broker)
      : broker_(broker),
        clearParameters_(broker.ClearParameters()),
        clearResults_(broker.ClearResults()),
        procedure_(broker.RemoteProcedure()),
        version_(broker.RpcVersion()) {
    params_.Assign(broker.Param());
  }
  ~KeptSettings() {
    broker_.SetClearParameters(clearParameters_);
    broker_.SetClearResults(clearResults_);
    broker_.Param().Assign(params_);
    broker_.SetRemoteProcedure(procedure_);
    broker_.SetRpcVersion(version_);
    broker_.Results.Clear();
  }

 private:
  TRPCBroker& broker_;
  bool clearParameters_;
  bool clearResults_;
  TParams params_;
  std::string procedure_;
  std::string version_;
};

}  // namespace

void GetBrokerInfo(TRPCBroker& broker) {
  broker.SetRemoteProcedure("NQP GET BROKER INFO");
  try {
    broker.Call();
  } catch (const EBrokerError&) {
    broker.Process().ports.ui.ShowMessage("A problem was encountered getting Broker information.");
    return;
  }
  broker.SetKeepAliveFromBrokerInfo();
}

bool SelectDivision(TRPCBroker& broker) {
  BrokerProcess& process = broker.Process();
  broker.SetRemoteProcedure("ZDS DIVISION GET");
  broker.Call();
  const base::TStringList reply = broker.Results;
  const int count = base::StrToInt(reply[0]);
  if (count > 0) {
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) {
      const std::string& line = reply[i];
      items.push_back(base::Piece(line, "^", 2) + " (" + base::Piece(line, "^", 3) + ")");
    }
    TDivisionWindow window(process, process.ports.views.CreateDivisionWindow(), std::move(items));
    window.ShowModal();
  }
  if (!process.chosenDivision.empty()) {
    const std::string code = base::Piece(base::Piece(process.chosenDivision, "(", 2), ")", 1);
    broker.SetRemoteProcedure("ZDS DIVISION SET");
    broker.Param()[0].Value = code;
    broker.Param()[0].Kind = pkLiteral;
    broker.Call();
    return true;
  }
  return count == 0;
}

void SignOn(TRPCBroker& broker) {
  bool signedOn = false;
  {
    KeptSettings kept(broker);
    broker.SetClearParameters(true);
    broker.SetClearResults(true);
    TSignOnWindow window(broker, broker.Process().ports.views.CreateSignOnWindow());

    bool setUp = true;
    try {
      broker.SetRemoteProcedure("ZDS SIGNON SETUP");
      broker.Call();
      const base::TStringList& r = broker.Results;
      window.View().SetServerInfo(r[0], r[1], r[2], r[3]);
      signedOn = r.Count() >= 6 && r[5] == "1";
    } catch (const base::Exception&) {
      // Without the set-up the sign-on cannot complete.
      setUp = false;
    }
    if (setUp) {
      if (!signedOn) signedOn = window.ShowModal();
      if (signedOn) GetBrokerInfo(broker);
      if (!SelectDivision(broker)) signedOn = false;
    }
  }
  if (!signedOn) throw MakeBrokerError("", kErrSignOn);
}

}  // namespace broker
