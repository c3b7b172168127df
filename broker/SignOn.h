#pragma once
// Identifies the user of a new connection to the server, through the broker that opened it.

namespace broker {

class TRPCBroker;

// Returns when the user is signed on; raises EBrokerError 20004 otherwise. The broker's call
// settings are as before afterwards, and its Results are empty.
void SignOn(TRPCBroker& broker);

// Asks for and sets the division; true when none is needed or one was set.
bool SelectDivision(TRPCBroker& broker);

// Reads the keep-alive interval from "NQP GET BROKER INFO"; a failed call is reported, not
// raised.
void GetBrokerInfo(TRPCBroker& broker);

}  // namespace broker
