#include "broker/WireFormat.h"

#include <cstdio>

#include "broker/BrokerError.h"

namespace broker {
namespace {

std::string Digits(uint64_t n, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(n));
  return text;
}

std::string WithLength(const std::string& text, int width, size_t limit, const std::string& field) {
  if (text.size() > limit)
    throw MakeBrokerError(field + " is longer than " + std::to_string(limit) + " characters",
                          kErrMessageSize);
  return Digits(text.size(), width) + text;
}

}  // namespace

std::string L3(const std::string& text, const std::string& field) {
  return WithLength(text, 3, 999, field);
}

std::string L5(const std::string& text, const std::string& field) {
  return WithLength(text, 5, 99999, field);
}

std::string V(const std::string& text) {
  const std::string sent = text.empty() ? "0" : text;
  if (sent.size() > 255)
    throw MakeBrokerError("RpcVersion is longer than 255 characters", kErrMessageSize);
  if (sent.find('\0') != std::string::npos)
    throw MakeBrokerError("RpcVersion holds the character 0", kErrMessageSize);
  return std::string("|") + static_cast<char>(sent.size()) + sent;
}

std::string D5(uint64_t n) {
  const std::string all = "00000" + std::to_string(n);
  return all.substr(all.size() - 5);
}

std::string ConnectMessage(const std::string& localAddress, uint16_t listeningPort,
                           const std::string& hostName) {
  const std::string rest = V("1.124") + L5("TCPconnect^" + localAddress + "^" +
                                           std::to_string(listeningPort) + "^" + hostName + "^");
  return D5(rest.size()) + rest;
}

std::string RequestMessage(const std::string& rpcVersion, const std::string& procedure,
                           const EncodedParams& params) {
  if (procedure.find('\0') != std::string::npos)
    throw MakeBrokerError("RemoteProcedure holds the character 0", kErrMessageSize);
  const std::string header = L3("NQP;;;;");
  const std::string head = L5(std::string(params.hasList ? "1" : "0") + procedure + "^" +
                                  L5(params.section, "parameter section"),
                              "request head");
  const std::string rest = V(rpcVersion) + L5(header + head, "request block") + params.listLines;
  // The total goes out in five digits; a longer request would reach the server cut.
  if (rest.size() > 99999)
    throw MakeBrokerError("request is longer than 99999 characters", kErrMessageSize);
  return D5(rest.size()) + rest;
}

std::string FarewellMessage() {
  return L5(L5("#BYE#"));
}

}  // namespace broker
