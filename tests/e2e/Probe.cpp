// The eyes of the end-to-end tests inside the Wine session. It has no window of its own.
//
//   e2e_probe watch LOG       every 20 ms, append a line when the observed state changes:
//                             "count=<KeyCount or -> fg=<class>/<title> menu=<0|1> sd=<0|1>"
//   e2e_probe press-box CAPTION LOG
//                             wait for a message box with this caption, log "box <text>",
//                             press its OK button
//   e2e_probe answer CAPTION BUTTON LOG [MS]
//                             wait (default 60 s) for a message box with this caption, log
//                             "box <text>" (line breaks as \r and \n), press ok, yes or no
//   e2e_probe dump TITLE LOG  the windows of the thread owning the top-level window TITLE and
//                             all their children: "win <class> [<text>] vis=<0|1> x,y,w,h",
//                             list box lines "item <i> [<text>]" and "sel <i>"
//   e2e_probe windows LOG     every 20 ms, log "appear" and "vanish" of visible top-level
//                             windows: "<class>/<title>"
//   e2e_probe click TITLE TEXT LOG
//                             click the button TEXT of the top-level window TITLE (BM_CLICK)
//   e2e_probe version FILE LOG  the file version "%d.%d.%d.%d" of its version resource
//   e2e_probe wait-text TITLE TEXT LOG
//                             every 10 ms, look for a visible child window showing TEXT in the
//                             top-level window TITLE; log "seen" once there (for timings)
//   e2e_probe broadcast NAME  post the registered message NAME to every top-level window
//   e2e_probe enable CLASS    enable the first top-level window of the class
//   e2e_probe responsive LOG SECONDS [STOPFILE]
//                             every 5 ms, ask the main, progress and splash windows of
//                             QM_PELTO.exe with SendMessageTimeout and read the progress bar
//                             (PBM_GETPOS); log "pos <n>" as it changes, "late <window> <ms>"
//                             for an answer over 250 ms, "unanswered <window>" after 30 s;
//                             once the progress window went (with STOPFILE: once that file
//                             exists) or after SECONDS, log "longest <window> <ms>" for each
//                             window seen, then "done"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keyhook/HookRec.h"
#include "testbed/EventLog.h"

namespace {

std::string ClassOf(HWND w) {
  char text[128] = {};
  if (w != nullptr) GetClassNameA(w, text, sizeof(text));
  return text;
}

std::string TitleOf(HWND w) {
  char text[128] = {};
  if (w != nullptr) GetWindowTextA(w, text, sizeof(text));
  return text;
}

BOOL CALLBACK FindMenu(HWND w, LPARAM param) {
  if (IsWindowVisible(w) && ClassOf(w) == "#32768") {
    *reinterpret_cast<bool*>(param) = true;
    return FALSE;
  }
  return TRUE;
}

int Watch(const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  log.Write("watching");
  HANDLE mapping = nullptr;
  const keyhook::THookRec* record = nullptr;
  std::string last;
  for (;;) {
    if (record == nullptr) {
      mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, keyhook::kHookRecMappingName);
      if (mapping != nullptr) {
        record = static_cast<const keyhook::THookRec*>(
            MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(keyhook::THookRec)));
        if (record == nullptr) CloseHandle(mapping);
      }
    }
    bool menu = false;
    EnumWindows(&FindMenu, reinterpret_cast<LPARAM>(&menu));
    const HWND fg = GetForegroundWindow();
    const HWND sd = FindWindowA("TfrmSDMain", "Wardlock");
    char line[400];
    std::snprintf(line, sizeof(line), "count=%s fg=%s/%s menu=%d sd=%d target=%lu",
                  record != nullptr ? std::to_string(record->KeyCount).c_str() : "-",
                  ClassOf(fg).c_str(), TitleOf(fg).c_str(), menu ? 1 : 0, sd != nullptr ? 1 : 0,
                  record != nullptr ? static_cast<unsigned long>(record->TargetWindow) : 0ul);
    if (last != line) {
      log.Write("%s", line);
      last = line;
    }
    Sleep(20);
  }
}

int PressBox(const char* caption, const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  for (int i = 0; i < 3000; ++i) {
    const HWND box = FindWindowA("#32770", caption);
    if (box != nullptr && IsWindowVisible(box)) {
      char text[512] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
      log.Write("box %s", text);
      const HWND ok = GetDlgItem(box, IDOK);
      if (ok != nullptr) {
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
      } else {
        PostMessageA(box, WM_COMMAND, IDOK, 0);
      }
      log.Write("pressed");
      return 0;
    }
    Sleep(20);
  }
  log.Write("no box");
  return 1;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Reads never wait long on a window whose program is busy (in a server call, or waiting).
LRESULT Ask(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(w, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result)) return -1;
  return static_cast<LRESULT>(result);
}

std::string TextOf(HWND w) {
  std::vector<char> text(65536, '\0');
  if (Ask(w, WM_GETTEXT, text.size() - 1, reinterpret_cast<LPARAM>(text.data())) < 0) return {};
  return text.data();
}

int Answer(const char* caption, const std::string& button, const char* logPath, int ms) {
  testbed::EventLog log;
  log.Open(logPath);
  const int id = button == "yes" ? IDYES : button == "no" ? IDNO : IDOK;
  for (int waited = 0; waited < ms; waited += 20) {
    const HWND box = FindWindowA("#32770", caption);
    if (box != nullptr && IsWindowVisible(box)) {
      const HWND text = GetDlgItem(box, 0xFFFF);
      log.Write("box %s", Escaped(text != nullptr ? TextOf(text) : std::string()).c_str());
      const HWND target = GetDlgItem(box, id);
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(target));
      log.Write("pressed %s", button.c_str());
      return 0;
    }
    Sleep(20);
  }
  log.Write("no box");
  return 1;
}

BOOL CALLBACK CollectChild(HWND w, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(w);
  return TRUE;
}

void DumpWindow(testbed::EventLog& log, HWND w, int depth) {
  RECT r{};
  GetWindowRect(w, &r);
  log.Write("win %d %s [%s] vis=%d id=%d %ld,%ld,%ld,%ld", depth, ClassOf(w).c_str(),
            Escaped(TextOf(w)).c_str(), IsWindowVisible(w) ? 1 : 0, GetDlgCtrlID(w), r.left, r.top,
            r.right - r.left, r.bottom - r.top);
  if (ClassOf(w) == "ListBox" || ClassOf(w) == "LISTBOX" || ClassOf(w) == "ComboLBox") {
    const LRESULT count = Ask(w, LB_GETCOUNT, 0, 0);
    std::vector<char> text(65536, '\0');
    for (LRESULT i = 0; i < count && i < 500; ++i) {
      const LRESULT length = Ask(w, LB_GETTEXTLEN, i, 0);
      if (length < 0 || length >= static_cast<LRESULT>(text.size())) continue;
      std::fill(text.begin(), text.end(), '\0');
      Ask(w, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      log.Write("item %ld [%s]", static_cast<long>(i), text.data());
    }
    log.Write("sel %ld", static_cast<long>(Ask(w, LB_GETCURSEL, 0, 0)));
  }
  std::vector<HWND> all;
  EnumChildWindows(w, CollectChild, reinterpret_cast<LPARAM>(&all));
  for (HWND child : all)
    if (GetAncestor(child, GA_PARENT) == w) DumpWindow(log, child, depth + 1);
}

BOOL CALLBACK CollectTop(HWND w, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(w);
  return TRUE;
}

int Dump(const char* title, const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  const HWND top = FindWindowA(nullptr, title);
  if (top == nullptr) {
    log.Write("no window");
    return 1;
  }
  std::vector<HWND> windows;
  EnumThreadWindows(GetWindowThreadProcessId(top, nullptr), CollectTop,
                    reinterpret_cast<LPARAM>(&windows));
  for (HWND w : windows) DumpWindow(log, w, 0);
  log.Write("end");
  return 0;
}

int Windows(const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  log.Write("watching");
  // Each window counts on its own: a second message box of the same caption appears anew.
  std::set<std::pair<HWND, std::string>> last;
  for (;;) {
    std::vector<HWND> windows;
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&windows));
    std::set<std::pair<HWND, std::string>> now;
    for (HWND w : windows)
      if (IsWindowVisible(w)) now.insert({w, ClassOf(w) + "/" + TitleOf(w)});
    for (const auto& window : now)
      if (!last.count(window)) log.Write("appear %s", window.second.c_str());
    for (const auto& window : last)
      if (!now.count(window)) log.Write("vanish %s", window.second.c_str());
    last = now;
    Sleep(20);
  }
}

int Click(const char* title, const char* text, const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  const HWND top = FindWindowA(nullptr, title);
  const HWND button = top != nullptr ? FindWindowExA(top, nullptr, "Button", text) : nullptr;
  if (button == nullptr) {
    log.Write("no button");
    return 1;
  }
  PostMessageA(button, BM_CLICK, 0, 0);
  log.Write("clicked");
  return 0;
}

BOOL CALLBACK FindText(HWND w, LPARAM param) {
  auto* wanted = reinterpret_cast<std::pair<std::string, bool>*>(param);
  if (IsWindowVisible(w) && TextOf(w) == wanted->first) {
    wanted->second = true;
    return FALSE;
  }
  return TRUE;
}

int WaitText(const char* title, const char* text, const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  log.Write("waiting");
  for (int i = 0; i < 30000; ++i) {
    const HWND top = FindWindowA(nullptr, title);
    if (top != nullptr && IsWindowVisible(top)) {
      std::pair<std::string, bool> wanted{text, false};
      EnumChildWindows(top, FindText, reinterpret_cast<LPARAM>(&wanted));
      if (wanted.second) {
        log.Write("seen");
        return 0;
      }
    }
    Sleep(10);
  }
  log.Write("not seen");
  return 1;
}

int Version(const char* file, const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  std::vector<char> data(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (size == 0 || !GetFileVersionInfoA(file, 0, size, data.data()) ||
      !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) ||
      info == nullptr) {
    log.Write("version none");
    return 1;
  }
  log.Write("version %u.%u.%u.%u", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
            HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
  return 0;
}

}  // namespace

int Broadcast(const char* name) {
  const UINT message = RegisterWindowMessageA(name);
  return message != 0 && PostMessageA(HWND_BROADCAST, message, 0, 0) ? 0 : 1;
}

int Enable(const char* className) {
  const HWND window = FindWindowA(className, nullptr);
  if (window == nullptr) return 1;
  EnableWindow(window, TRUE);
  return 0;
}

// How long each window of the program takes to answer, while a filing runs.
int Responsive(const char* logPath, int seconds, const char* stopFile) {
  testbed::EventLog log;
  log.Open(logPath);
  log.Write("watching");
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  struct Watched {
    const char* name;
    const char* windowClass;
    const char* title;
  };
  const Watched watched[] = {{"main", "TfrmQMPELTOmain", "PEL-TO Kestro Interface"},
                             {"progress", "TfrmStatus", "Processing..."},
                             {"splash", "TfrmKestroSplash", nullptr}};
  std::map<std::string, long long> longest;
  bool progressSeen = false;
  int lastPosition = -1;
  while (Clock::now() < end) {
    bool progressNow = false;
    for (const Watched& w : watched) {
      const HWND window = FindWindowA(w.windowClass, w.title);
      if (window == nullptr) continue;
      if (std::string(w.name) == "progress") progressNow = progressSeen = true;
      const auto asked = Clock::now();
      DWORD_PTR result = 0;
      const bool answered =
          SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result) != 0;
      const long long ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
      if (!answered) {
        if (IsWindow(window)) log.Write("unanswered %s", w.name);
        continue;
      }
      long long& most = longest[w.name];
      most = std::max(most, ms);
      if (ms > 250) log.Write("late %s %lld", w.name, ms);
      if (std::string(w.name) != "progress") continue;
      const HWND bar = FindWindowExA(window, nullptr, "msctls_progress32", nullptr);
      DWORD_PTR position = 0;
      if (bar != nullptr &&
          SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_NORMAL, 30000, &position) != 0 &&
          static_cast<int>(position) != lastPosition) {
        lastPosition = static_cast<int>(position);
        log.Write("pos %d", lastPosition);
      }
    }
    if (stopFile != nullptr ? GetFileAttributesA(stopFile) != INVALID_FILE_ATTRIBUTES
                            : progressSeen && !progressNow)
      break;
    Sleep(5);
  }
  for (const auto& [name, ms] : longest) log.Write("longest %s %lld", name.c_str(), ms);
  log.Write("done");
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "watch") return Watch(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "press-box") return PressBox(argv[2], argv[3]);
  const std::string mode = argc > 1 ? argv[1] : "";
  if ((argc == 5 || argc == 6) && mode == "answer")
    return Answer(argv[2], argv[3], argv[4], argc == 6 ? std::atoi(argv[5]) : 60000);
  if (argc == 4 && mode == "dump") return Dump(argv[2], argv[3]);
  if (argc == 3 && mode == "windows") return Windows(argv[2]);
  if (argc == 5 && mode == "click") return Click(argv[2], argv[3], argv[4]);
  if (argc == 4 && mode == "version") return Version(argv[2], argv[3]);
  if (argc == 5 && mode == "wait-text") return WaitText(argv[2], argv[3], argv[4]);
  if (argc == 3 && mode == "broadcast") return Broadcast(argv[2]);
  if (argc == 3 && mode == "enable") return Enable(argv[2]);
  if ((argc == 4 || argc == 5) && mode == "responsive")
    return Responsive(argv[2], std::atoi(argv[3]), argc == 5 ? argv[4] : nullptr);
  std::fprintf(stderr,
               "usage: e2e_probe watch LOG | press-box CAPTION LOG | answer CAPTION "
               "ok|yes|no LOG [MS] | dump TITLE LOG | windows LOG | click TITLE TEXT LOG "
               "| version FILE LOG | wait-text TITLE TEXT LOG | broadcast NAME "
               "| enable CLASS\n");
  return 2;
}
