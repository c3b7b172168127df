#pragma once
// The byte layout of the messages the client sends. Every builder returns the message without
// the "{NQP}" frame, which the exchange puts in front.

#include <cstdint>
#include <string>

#include "broker/ParamEncoding.h"

namespace broker {

inline constexpr const char* kFrame = "{NQP}";
inline constexpr char kEndMark = 4;
inline constexpr char kServerErrorMark = 24;

// Length fields: the length in 3 or 5 digits, then the text. A text too long for its field
// raises EBrokerError naming the field.
std::string L3(const std::string& text, const std::string& field = "length field");
std::string L5(const std::string& text, const std::string& field = "length field");
// "|", one byte holding the length, then the text; an empty text is sent as "0".
std::string V(const std::string& text);
// A count in 5 digits: the last five digits.
std::string D5(uint64_t n);

std::string ConnectMessage(const std::string& localAddress, uint16_t listeningPort,
                           const std::string& hostName);
std::string RequestMessage(const std::string& rpcVersion, const std::string& procedure,
                           const EncodedParams& params);
std::string FarewellMessage();

}  // namespace broker
