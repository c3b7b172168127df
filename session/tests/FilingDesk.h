#pragma once
// The workstation's side of a filing, one set-up for the filing's tests and its benchmark: the
// program folder in memory, the exchange file's object, the two components and the dialogs.
// The channel, the server's name and the progress window are the caller's.

#include <string>

#include "dbaccess/Filer.h"
#include "dbaccess/RpcChannel.h"
#include "dbaccess/Validator.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeLocale.h"
#include "session/PELTOFile.h"
#include "session/fake/FakeSessionDialogs.h"

namespace session::testing {

inline constexpr const char* kDeskFolder = "C:\\PELTO\\";

struct FilingDesk {
  // What the main window would hand the filing; a close of the window is counted.
  FilingContext Context(dbaccess::RpcChannel& channel, const std::string& server, bool pipelined,
                        StatusView* progress) {
    return FilingContext{channel, server,  pipelined, validator,
                         filer,   dialogs, progress,  [this] { ++closes; }};
  }
  void File(dbaccess::RpcChannel& channel, const std::string& server, bool pipelined,
            StatusView* progress) {
    FilingContext c = Context(channel, server, pipelined, progress);
    file.FileResults(c);
  }

  platform::fake::FakeFiles files;
  platform::fake::FakeClock clock;
  platform::fake::FakeLocale locale;
  TPELTOSession session{files, kDeskFolder};
  TPELTOFile file{session, files, clock, locale};
  dbaccess::TQDValidator validator;
  dbaccess::TQDFiler filer;
  fake::FakeSessionDialogs dialogs;
  int closes = 0;
};

}  // namespace session::testing
