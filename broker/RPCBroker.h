#pragma once
// The component every remote procedure call goes through: server and port, the name, version
// and parameters of the next call, the results of the last one, the connection (shared with
// the other brokers of the process that talk to the same server and port) and its keep-alive.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "broker/BrokerProcess.h"
#include "broker/MachineSettings.h"
#include "broker/Params.h"
#include "platform/Timer.h"

namespace broker {

inline constexpr uint32_t kKeepAliveInterval = 81000;

class TRPCBroker {
 public:
  explicit TRPCBroker(BrokerProcess& process, std::string name = std::string());
  virtual ~TRPCBroker();
  TRPCBroker(const TRPCBroker&) = delete;
  TRPCBroker& operator=(const TRPCBroker&) = delete;

  std::string Name;  // the component name
  bool DebugMode = false;
  int32_t ListenerPort = 9200;
  base::TStringList Results;
  // While a form is read, setting Connected does nothing.
  bool Loading = false;
  // The registry value "PipelineValidation" set to "1" lets the filing send all its
  // validations at once and read their answers afterwards: one wait for the link instead of
  // one per answer. Missing or anything else: one call at a time.
  bool PipelineValidation = false;

  bool ClearParameters() const { return clearParameters_; }
  void SetClearParameters(bool value);
  bool ClearResults() const { return clearResults_; }
  void SetClearResults(bool value);
  bool Connected() const { return connected_; }
  void SetConnected(bool value);
  const std::string& RemoteProcedure() const { return remoteProcedure_; }
  void SetRemoteProcedure(const std::string& value);  // at most 100 characters kept
  const std::string& RpcVersion() const { return rpcVersion_; }
  void SetRpcVersion(const std::string& value);  // at most 255
  const std::string& Server() const { return server_; }
  void SetServer(const std::string& value);  // at most 255; a change while connected disconnects
  int32_t CallTimeLimit() const { return callTimeLimit_; }
  void SetCallTimeLimit(int32_t seconds);  // at least 30
  void SetResults(const base::TStringList& lines) { Results.Assign(lines); }

  TParams& Param() { return param_; }
  platform::SocketHandle Socket() const { return socket_; }
  platform::Timer& KeepAliveTimer() { return *timer_; }
  BrokerProcess& Process() { return process_; }

  virtual void Call();
  std::string CallForText();
  void CallIntoList(base::TStringList& target);
  std::string CallForBuffer();
  bool CreateContext(const std::string& optionName);

  // Pipelined calls, for a server that answers the calls of a connection in order. The
  // request Call would send now (RemoteProcedure, RpcVersion, Param); Param is emptied
  // afterwards as a call empties it.
  std::string PipelineRequest();
  // Sends the requests at once (connecting first when needed).
  void SendPipelined(const std::vector<std::string>& requests);
  // Reads the next reply of the pipeline into Results, as Call does; its errors are those of
  // Call.
  void NextPipelinedReply();

  // One tick of the keep-alive timer.
  void KeepAlive();
  // Sets the timer from the reply of "NQP GET BROKER INFO" in Results.
  void SetKeepAliveFromBrokerInfo();

 private:
  std::string ConnectionKey() const;
  // One exchange with the keep-alive timer held, Param emptied and connection errors ending
  // the connection, as every call has them; the reply text.
  std::string RunExchange(const std::function<Reply()>& exchange);
  void Connect();
  void Disconnect();
  void StartClientAgent();

  BrokerProcess& process_;
  TParams param_;
  std::unique_ptr<platform::Timer> timer_;
  bool clearParameters_ = true;
  bool clearResults_ = true;
  bool connected_ = false;
  std::string remoteProcedure_;
  std::string rpcVersion_ = "0";
  std::string server_;
  int32_t callTimeLimit_ = 30;
  platform::SocketHandle socket_ = 0;
  // While signing on, a lost connection is left to the connect step to clean up.
  bool signingOn_ = false;
};

}  // namespace broker
