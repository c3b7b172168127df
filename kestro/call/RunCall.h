#pragma once
// What kestro-call does once its ports are in place: connect and sign on, select the context,
// call the procedure and print the result lines. Returns the exit code.

#include <iosfwd>

#include "broker/BrokerProcess.h"
#include "kestro/call/CallOptions.h"

namespace kestro::call {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBrokerError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitContextRefused = 3;

int RunCall(const CallOptions& options, broker::BrokerProcess& process, std::ostream& out,
            std::ostream& err);

}  // namespace kestro::call
