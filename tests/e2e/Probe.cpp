// The eyes of the end-to-end tests inside the Wine session. It has no window of its own.
//
//   e2e_probe watch LOG       every 20 ms, append a line when the observed state changes:
//                             "count=<KeyCount or -> fg=<class>/<title> menu=<0|1> sd=<0|1>"
//   e2e_probe press-box CAPTION LOG
//                             wait for a message box with this caption, log "box <text>",
//                             press its OK button

#include <windows.h>

#include <cstdio>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "watch") return Watch(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "press-box") return PressBox(argv[2], argv[3]);
  std::fprintf(stderr, "usage: e2e_probe watch LOG | press-box CAPTION LOG\n");
  return 2;
}
