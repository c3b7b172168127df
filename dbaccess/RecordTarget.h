#pragma once
// Where a lister or finder also puts each entry's display text with its record (the records
// stay owned by the component).

#include <string>
#include <utility>
#include <vector>

#include "dbaccess/ReplyObjects.h"

namespace dbaccess {

using RecordTarget = std::vector<std::pair<std::string, const TQDRecordObj*>>;

}  // namespace dbaccess
