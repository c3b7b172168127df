#pragma once
// DM1: the server-facing components of the program, all on one broker, with the settings
// they are designed with, and the page provider of the ordered-by list.

#include <string>
#include <vector>

#include "broker/BrokerProcess.h"
#include "broker/RPCBroker.h"
#include "dbaccess/BrokerChannel.h"
#include "dbaccess/Filer.h"
#include "dbaccess/Gets.h"
#include "dbaccess/Lister.h"
#include "dbaccess/Validator.h"

namespace session {

inline constexpr const char* kProgramContext = "QM BROKER1";
inline constexpr const char* kChartContext = "KX DAXO GUI CHART";
inline constexpr const char* kNewPersonProcedure = "KXWU NEWPERS";

class TDM1 {
 public:
  explicit TDM1(broker::BrokerProcess& process);
  TDM1(const TDM1&) = delete;
  TDM1& operator=(const TDM1&) = delete;

  broker::TRPCBroker RPCBroker1;
  // How the components reach RPCBroker1.
  dbaccess::BrokerChannel Channel;
  dbaccess::TQDLister QDLister1;
  dbaccess::TQDGets QDGets1;
  dbaccess::TQDValidator QDValidator1;
  dbaccess::TQDFiler QDFiler1;

  // One page of persons around startFrom (direction 1 or -1), fetched under the desktop
  // client's context; the program's own context is selected again afterwards.
  std::vector<std::string> NewPersonPage(const std::string& startFrom, int direction);
};

}  // namespace session
