// desktop_standin.exe, a stand-in for the clinical desktop client: its main window is a
// top-level window of class "TfrmFrame". From its Tools menu (or at start) it starts
// QM_PELTO.exe from its own folder with five key=value arguments, and from its Patient menu it
// broadcasts a patient change: the registered message "Kestro Event - Clinical" to every
// top-level window, word parameter = the sending window, long parameter = a global atom named
// "XPT^DAXO^" + patient, deleted once every window has had the message.
//
//   --server HOST --port N --patient IEN --user IEN --fifth TEXT
//                     the launch values (also read from --settings FILE, key=value lines)
//   --args TEXT       the raw argument text to start QM_PELTO.exe with instead (any count)
//   --exe PATH        the program to start (default: QM_PELTO.exe beside this one)
//   --no-start        do not start the program at start-up (the menu still does)
//   --log FILE        append what happens, one line each
//   --pos X,Y         where the window goes
//
// A second start while one runs hands its command to the running window and ends:
//   --broadcast PATIENT    broadcast a patient change naming PATIENT
//   --broadcast-raw TEXT   broadcast an atom named TEXT exactly
//   --from-other           ... sent from a window that is not "TfrmFrame"
//   --launch               start the program again (a second start from the Tools menu)
//   --close                close the running window as the close box does

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "testbed/EventLog.h"

namespace {

constexpr ULONG_PTR kCommandTag = 0x51D0;  // WM_COPYDATA from a second start
constexpr int kIdLaunch = 101, kIdBroadcast = 102, kIdExit = 103, kIdPatientEdit = 201,
              kIdBroadcastButton = 202, kIdLaunchButton = 203;

struct Launch {
  std::string server = "127.0.0.1", port = "9200", patient = "1", user = "1", fifth = "0";
  std::string rawArgs;
  bool raw = false;
  std::string exe;
};

testbed::EventLog g_log;
Launch g_launch;
HWND g_frame = nullptr;
HWND g_other = nullptr;  // a window of another class, for broadcasts that must be ignored
HWND g_patientEdit = nullptr;
UINT g_patientMessage = 0;

std::string OwnFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string ArgumentText() {
  if (g_launch.raw) return g_launch.rawArgs;
  return "server=" + g_launch.server + " port=" + g_launch.port + " patient=" + g_launch.patient +
         " user=" + g_launch.user + " extra=" + g_launch.fifth;
}

DWORD WINAPI WatchExit(LPVOID param) {
  const HANDLE process = param;
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  g_log.Write("program-exit %lu", static_cast<unsigned long>(code));
  CloseHandle(process);
  return 0;
}

void StartProgram() {
  const std::string exe = g_launch.exe.empty() ? OwnFolder() + "QM_PELTO.exe" : g_launch.exe;
  std::string command = "\"" + exe + "\" " + ArgumentText();
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &si, &pi)) {
    g_log.Write("launch-failed %lu", static_cast<unsigned long>(GetLastError()));
    return;
  }
  g_log.Write("launched pid=%lu %s", static_cast<unsigned long>(pi.dwProcessId),
              ArgumentText().c_str());
  CloseHandle(pi.hThread);
  if (const HANDLE watcher = CreateThread(nullptr, 0, WatchExit, pi.hProcess, 0, nullptr))
    CloseHandle(watcher);
  else
    CloseHandle(pi.hProcess);
}

void Broadcast(const std::string& atomName, bool fromOther) {
  const HWND from = fromOther ? g_other : g_frame;
  const ATOM atom = GlobalAddAtomA(atomName.c_str());
  if (atom == 0) {
    g_log.Write("broadcast-failed atom [%s] %lu", atomName.c_str(),
                static_cast<unsigned long>(GetLastError()));
    return;
  }
  // A window that does not answer (the interface program waits for the interview without
  // handling messages) must not hang the desktop.
  DWORD_PTR result = 0;
  SendMessageTimeoutA(HWND_BROADCAST, g_patientMessage, reinterpret_cast<WPARAM>(from), atom,
                      SMTO_ABORTIFHUNG, 5000, &result);
  GlobalDeleteAtom(atom);
  g_log.Write("broadcast [%s] from=%s", atomName.c_str(), fromOther ? "other" : "frame");
}

void BroadcastPatient(const std::string& patient) {
  g_launch.patient = patient;
  if (g_patientEdit != nullptr) SetWindowTextA(g_patientEdit, patient.c_str());
  Broadcast("XPT^DAXO^" + patient, false);
}

// A command handed over by a second start: "broadcast P", "raw TEXT", "other-raw TEXT",
// "launch", "close".
void RunCommand(const std::string& command) {
  const size_t space = command.find(' ');
  const std::string verb = command.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : command.substr(space + 1);
  g_log.Write("command %s", command.c_str());
  if (verb == "broadcast") {
    BroadcastPatient(rest);
  } else if (verb == "other") {
    Broadcast("XPT^DAXO^" + rest, true);
  } else if (verb == "raw") {
    Broadcast(rest, false);
  } else if (verb == "other-raw") {
    Broadcast(rest, true);
  } else if (verb == "launch") {
    StartProgram();
  } else if (verb == "close") {
    PostMessageA(g_frame, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

std::string EditText(HWND edit) {
  char text[300] = {};
  GetWindowTextA(edit, text, sizeof text);
  return text;
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIdLaunch:
        case kIdLaunchButton:
          StartProgram();
          return 0;
        case kIdBroadcast:
        case kIdBroadcastButton:
          BroadcastPatient(EditText(g_patientEdit));
          return 0;
        case kIdExit:
          PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
          return 0;
        default:
          break;
      }
      break;
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (data == nullptr || data->dwData != kCommandTag) return FALSE;
      RunCommand(std::string(static_cast<const char*>(data->lpData), data->cbData));
      return TRUE;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) g_log.Write("syscommand-close");
      break;
    case WM_CLOSE:
      g_log.Write("closed");
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HMENU BuildMenu() {
  const HMENU bar = CreateMenu();
  const HMENU tools = CreatePopupMenu();
  AppendMenuA(tools, MF_STRING, kIdLaunch, "&PEL-TO Interview");
  AppendMenuA(tools, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(tools, MF_STRING, kIdExit, "E&xit");
  const HMENU patient = CreatePopupMenu();
  AppendMenuA(patient, MF_STRING, kIdBroadcast, "&Change to the patient above");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&Tools");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(patient), "&Patient");
  return bar;
}

void ReadSettings(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "server") g_launch.server = value;
    if (key == "port") g_launch.port = value;
    if (key == "patient") g_launch.patient = value;
    if (key == "user") g_launch.user = value;
    if (key == "fifth") g_launch.fifth = value;
  }
}

bool HandOver(const std::string& command) {
  const HWND running = FindWindowA("TfrmFrame", nullptr);
  if (running == nullptr) return false;
  COPYDATASTRUCT data{kCommandTag, static_cast<DWORD>(command.size()),
                      const_cast<char*>(command.data())};
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, 10000, &result) != 0 &&
         result == TRUE;
}

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
           int id) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  bool start = true;
  int x = 60, y = 500;
  std::string command;  // for a second start
  bool fromOther = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string value = hasValue ? argv[i + 1] : "";
    if (option == "--no-start") {
      start = false;
    } else if (option == "--from-other") {
      fromOther = true;
    } else if (option == "--launch") {
      command = "launch";
    } else if (option == "--close") {
      command = "close";
    } else if (!hasValue) {
      std::fprintf(stderr, "desktop_standin: %s needs a value\n", option.c_str());
      return 2;
    } else {
      ++i;
      if (option == "--server") g_launch.server = value;
      else if (option == "--port") g_launch.port = value;
      else if (option == "--patient") g_launch.patient = value;
      else if (option == "--user") g_launch.user = value;
      else if (option == "--fifth") g_launch.fifth = value;
      else if (option == "--args") g_launch.raw = true, g_launch.rawArgs = value;
      else if (option == "--exe") g_launch.exe = value;
      else if (option == "--settings") ReadSettings(value);
      else if (option == "--log") g_log.Open(value.c_str());
      else if (option == "--pos") std::sscanf(value.c_str(), "%d,%d", &x, &y);
      else if (option == "--broadcast") command = "broadcast " + value;
      else if (option == "--broadcast-raw") command = "raw " + value;
      else {
        std::fprintf(stderr, "desktop_standin: unknown option %s\n", option.c_str());
        return 2;
      }
    }
  }
  if (fromOther && command.rfind("broadcast ", 0) == 0) command = "other " + command.substr(10);
  if (fromOther && command.rfind("raw ", 0) == 0) command = "other-raw " + command.substr(4);
  if (!command.empty()) {
    const bool handed = HandOver(command);
    g_log.Write("handed [%s] %s", command.c_str(), handed ? "ok" : "no running desktop");
    return handed ? 0 : 1;
  }

  g_patientMessage = RegisterWindowMessageA("Kestro Event - Clinical");
  const HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = module;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "TfrmFrame";
  if (RegisterClassA(&wc) == 0) return 1;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "DesktopStandInOther";
  if (RegisterClassA(&wc) == 0) return 1;

  g_frame = CreateWindowExA(0, "TfrmFrame", "Desktop client (stand-in)",
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, 420, 150, nullptr,
                            BuildMenu(), module, nullptr);
  g_other = CreateWindowExA(0, "DesktopStandInOther", "Desktop helper", WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, module, nullptr);
  if (g_frame == nullptr || g_other == nullptr) return 1;
  Child(g_frame, "STATIC", "Patient:", 0, 12, 16, 60, 20, 0);
  g_patientEdit =
      Child(g_frame, "EDIT", g_launch.patient.c_str(), WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 76,
            14, 80, 22, kIdPatientEdit);
  Child(g_frame, "BUTTON", "Change patient", BS_PUSHBUTTON | WS_TABSTOP, 170, 12, 120, 26,
        kIdBroadcastButton);
  Child(g_frame, "BUTTON", "Start PEL-TO", BS_PUSHBUTTON | WS_TABSTOP, 170, 46, 120, 26,
        kIdLaunchButton);
  ShowWindow(g_frame, SW_SHOWNORMAL);
  UpdateWindow(g_frame);
  g_log.Write("ready frame=%lu", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(g_frame)));
  if (start) StartProgram();

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Tab between the controls; everything else goes to the window procedures as sent.
    const bool key = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    if (key && IsDialogMessageA(g_frame, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  g_log.Write("exit");
  return 0;
}
