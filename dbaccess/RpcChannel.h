#pragma once
// What the data-dictionary components need of the broker: a call described as data (the
// procedure and its parameters in order), made on the shared broker, and its reply lines.
// The broker side implements it over TRPCBroker; tests use a recording fake.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "base/StringList.h"

namespace dbaccess {

enum class RpcParamKind { Literal, List };

struct RpcParam {
  RpcParamKind kind = RpcParamKind::Literal;
  std::string value;                                      // a literal
  std::vector<std::pair<std::string, std::string>> list;  // subscript and value, in order

  void Add(std::string subscript, std::string text) {
    list.emplace_back(std::move(subscript), std::move(text));
  }
};

struct RpcCall {
  std::string procedure;
  std::string rpcVersion = "1";  // empty: the broker keeps the version it has
  std::vector<RpcParam> params;  // Param[0], Param[1], ...

  RpcParam& List(size_t index) {
    if (params.size() <= index) params.resize(index + 1);
    params[index].kind = RpcParamKind::List;
    return params[index];
  }
  void Literal(size_t index, std::string value) {
    if (params.size() <= index) params.resize(index + 1);
    params[index].kind = RpcParamKind::Literal;
    params[index].value = std::move(value);
  }
};

class RpcChannel {
 public:
  virtual ~RpcChannel() = default;
  // Readies the shared broker for a component's call: results and parameters are emptied by
  // each call, and the version is "1". The settings stay on the broker afterwards.
  virtual void PrepareForCall() = 0;
  // Makes the call; the reply lines stay readable until the next call.
  virtual const base::TStringList& Call(const RpcCall& call) = 0;
  // Makes the call and returns the reply as one text.
  virtual std::string CallForText(const RpcCall& call) = 0;
  // The reply lines of the last call.
  virtual const base::TStringList& Results() const = 0;
  // Selects the server's context for the calls that follow; true when the server took it. A
  // channel that knows no contexts (a server inside a test's process) takes every one.
  virtual bool CreateContext(const std::string& /*context*/) { return true; }

  // Pipelining, for a server that answers the calls of a connection in order: the calls go out
  // at once and their replies are read afterwards, one NextReply each, in the order sent, with
  // the lines and errors Call would have given. A channel that cannot pipeline makes each call
  // when its reply is asked for.
  virtual void SendPipelined(std::vector<RpcCall> calls) {
    pipelined_.insert(pipelined_.end(), calls.begin(), calls.end());
  }
  virtual const base::TStringList& NextReply() {
    const RpcCall call = std::move(pipelined_.front());
    pipelined_.pop_front();
    return Call(call);
  }

 private:
  std::deque<RpcCall> pipelined_;
};

// Subscripts of list parameters are written with their double quotes.
inline std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

}  // namespace dbaccess
