// Server replies split into lines reach the components' reply readers as they come: the error
// and help sections, the lister's packed and unpacked forms, the entry reader's data section,
// the validator's and filer's data lines, the finder's list and the field help.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/StringList.h"
#include "dbaccess/Finder.h"
#include "dbaccess/Gets.h"
#include "dbaccess/Lister.h"
#include "dbaccess/Sections.h"
#include "dbaccess/Validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::TStringList lines;
  lines.SetText(std::string(reinterpret_cast<const char*>(data), size));

  dbaccess::ErrorObjects errors;
  dbaccess::HelpObjects help;
  int i = dbaccess::FindLine(lines, dbaccess::kBeginHelp);
  if (i >= 0) dbaccess::ParseHelpSection(lines, i, help);
  if (i >= lines.Count() && lines.Count() > 0) __builtin_trap();
  int j = dbaccess::FindLine(lines, dbaccess::kBeginErrors);
  if (j >= 0) dbaccess::ParseErrorSection(lines, j, errors);
  if (j >= lines.Count() && lines.Count() > 0) __builtin_trap();

  for (bool packed : {false, true}) {
    dbaccess::TQDLister lister;
    lister.FieldNumbers = base::TStringList{".01", "1"};
    if (packed) lister.ListerOptions = {dbaccess::loPackedResults, dbaccess::loReturnWriteIDs};
    dbaccess::RecordTarget target;
    lister.ParseResults(lines, &target);
    if (target.size() != static_cast<size_t>(lister.RecordList().Count())) __builtin_trap();
  }

  dbaccess::TQDGets gets;
  gets.ReadReply(lines);

  // Reading the validator's reply reads the messages too, as every component's does: the same
  // code, so once is enough.
  dbaccess::TQDValidator validator;
  validator.ReadReply(lines);

  dbaccess::TQDFinder finder;
  dbaccess::RecordTarget found;
  finder.ParseResults(lines, &found);

  dbaccess::TQDHelp::ReadReply(lines);
  return 0;
}
