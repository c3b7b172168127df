#pragma once
// Misuse of a data-dictionary component: no broker, a required property or parameter empty.

#include "base/Exception.h"

namespace dbaccess {

class ENoBrokerLink : public base::Exception {
 public:
  using Exception::Exception;
};

class EMissingProp : public base::Exception {
 public:
  using Exception::Exception;
};

class ENullParam : public base::Exception {
 public:
  using Exception::Exception;
};

}  // namespace dbaccess
