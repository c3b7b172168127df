// Server replies split into lines reach the section parsers as they come.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/StringList.h"
#include "dbaccess/Sections.h"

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
  return 0;
}
