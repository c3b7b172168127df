// PELTO4.EXE, a stand-in for the interview program: while it "interviews" it owns a hidden
// application window of class "ThunderRT6Main" and a visible form of class "ThunderRT6FormDC",
// both titled "PELTO4". It reads the nine input lines of KestroInput.txt in its own folder,
// asks three of its questions on the form (the other answers take their usual values), and
// when "Finish" is pressed writes the 217 result lines over the same file and ends: line 1 the
// server it was given, then label^field^value for each answer line of file 604.
//
// It is started with no arguments by the interface program, so its options come from the file
// "pelto4-script.txt" beside it (one option and its value per line, # for comments) and then
// from its command line:
//   --delay-ms N     wait N ms before the windows appear (the interview program starting slowly)
//   --stay-ms N      close the windows N ms after they appeared, without results
//   --log FILE       append what happens: started, input, shown, keydown/keyup, results, gone
//   --pos X,Y,W,H    where the form goes (default 40,40,520,360)
//   --quit-when F    close the windows without results once the file F exists
//   --answers FILE   scripted answers: FIELD=VALUE lines (field number or label), the rest as usual
//   --finish-after-ms N   press "Finish" by itself N ms after the windows appeared
//   --keep-input FILE     copy the input file, byte for byte, to FILE before anything else
//   --clients 1      leave a "clients.txt" beside the results, as the real program may
//   --broken KIND    write a broken results file (repeatable, applied in order):
//                    lines:N (N lines in all), server:NAME (line 1), refuse:I (a value the
//                    server refuses at line index I), swap:I:J, value:I:TEXT, nul:I (a NUL byte
//                    in the value at I), longline:I (a value of 1 MiB at I), manylines (10^6
//                    lines), cr (line ends of CR alone), empty (no bytes), binary (random bytes)

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kestro/dd/AnswerFields.h"
#include "testbed/EventLog.h"

namespace {

using kestro::dd::AnswerField;
using kestro::dd::FieldType;

constexpr UINT_PTR kStayTimer = 1;
constexpr UINT_PTR kQuitFileTimer = 2;
constexpr UINT_PTR kFinishTimer = 3;
constexpr int kIdFinish = IDOK, kIdQ1 = 301, kIdQ2 = 302, kIdQ3 = 303;

struct Options {
  DWORD delayMs = 0;
  UINT stayMs = 0;
  UINT finishMs = 0;
  bool finishTimer = false;
  int x = 40, y = 40, w = 520, h = 360;
  std::string quitFile, answersFile, keepInput;
  bool clients = false;
  std::vector<std::string> broken;
};

testbed::EventLog g_log;
Options g_options;
std::string g_folder;
std::string g_server;                         // line 1 of the input
std::map<std::string, std::string> g_input;   // field number -> value, from lines 2 to 9
std::map<std::string, std::string> g_answers; // field number or label -> value
bool g_haveInput = false;
std::string g_startTime;
HWND g_form = nullptr;
HWND g_main = nullptr;
HWND g_q1 = nullptr, g_q2 = nullptr, g_q3 = nullptr;
bool g_finished = false;

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/") + 1); }

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Piece(const std::string& text, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    start = text.find('^', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return text.substr(start, text.find('^', start) - start);
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return true;
}

// Written aside and moved over the old file, so a reader never sees half of it.
bool WriteFile(const std::string& path, const std::string& bytes) {
  const std::string aside = path + ".writing";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return MoveFileExA(aside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::string ClockHHMM() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return std::to_string(t.wHour * 100 + t.wMinute);
}

void ReadInput() {
  const std::string path = g_folder + "KestroInput.txt";
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    g_log.Write("input missing");
    return;
  }
  if (!g_options.keepInput.empty()) WriteFile(g_options.keepInput, bytes);
  const std::vector<std::string> lines = SplitLines(bytes);
  if (lines.size() != 9) {
    g_log.Write("input has %u lines", static_cast<unsigned>(lines.size()));
    return;
  }
  g_server = lines[0];
  for (size_t i = 1; i < lines.size(); ++i) g_input[Piece(lines[i], 2)] = Piece(lines[i], 3);
  g_haveInput = true;
  g_log.Write("input server=%s patient=%s program=%s", g_server.c_str(), g_input[".02"].c_str(),
              g_input["2"].c_str());
}

void ReadAnswers() {
  if (g_options.answersFile.empty()) return;
  std::ifstream in(g_options.answersFile);
  if (!in) {
    g_log.Write("answers missing %s", g_options.answersFile.c_str());
    return;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    g_answers[line.substr(0, eq)] = line.substr(eq + 1);
  }
}

// A value the server's validator refuses for this field.
std::string Refused(const AnswerField& f) {
  switch (f.type) {
    case FieldType::Number:
      return "ABC";
    case FieldType::YesNo:
      return "MAYBE";
    case FieldType::Set:
      return "Z";
    case FieldType::Date:
      return "13/45/2024";
    case FieldType::Pointer:
      return "`999999";
    case FieldType::FreeText:
      return std::string(static_cast<size_t>(f.maxLength > 0 ? f.maxLength + 1 : 300), 'A');
    case FieldType::WordProcessing:
      break;
  }
  return "ABC";
}

std::string ControlText(HWND control) {
  char text[256] = {};
  if (control != nullptr) GetWindowTextA(control, text, sizeof text);
  return text;
}

std::string FormAnswer(const AnswerField& f) {
  if (f.label == "Q1" && g_q1 != nullptr) {
    const LRESULT chosen = SendMessageA(g_q1, CB_GETCURSEL, 0, 0);
    if (chosen >= 0) return std::to_string(chosen);
  }
  if (f.label == "Q2" && g_q2 != nullptr)
    return SendMessageA(g_q2, BM_GETCHECK, 0, 0) == BST_CHECKED ? "Y" : "N";
  if (f.label == "Q3" && g_q3 != nullptr && !ControlText(g_q3).empty()) return ControlText(g_q3);
  return f.sample;
}

std::vector<std::string> ResultLines() {
  std::vector<std::string> lines{g_server};
  for (const AnswerField& f : kestro::dd::AnswerFields()) {
    std::string value;
    if (f.fromInput) {
      value = g_input.count(f.field) ? g_input[f.field] : std::string();
    } else if (f.field == ".16") {
      value = g_startTime;
    } else if (f.field == ".17") {
      value = ClockHHMM();
    } else {
      value = FormAnswer(f);
    }
    if (g_answers.count(f.field)) value = g_answers[f.field];
    if (g_answers.count(f.label)) value = g_answers[f.label];
    lines.push_back(f.label + "^" + f.field + "^" + value);
  }
  return lines;
}

void SetValue(std::vector<std::string>& lines, size_t index, const std::string& value) {
  if (index >= lines.size()) return;
  const std::string& line = lines[index];
  lines[index] = Piece(line, 1) + "^" + Piece(line, 2) + "^" + value;
}

std::string Join(const std::vector<std::string>& lines, const char* end) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// The results as the file's bytes, broken as asked.
std::string ResultBytes() {
  std::vector<std::string> lines = ResultLines();
  const char* end = "\r\n";
  for (const std::string& kind : g_options.broken) {
    const std::string verb = kind.substr(0, kind.find(':'));
    const std::string arg = kind.find(':') == std::string::npos ? "" : kind.substr(kind.find(':') + 1);
    const size_t index = std::strtoul(arg.c_str(), nullptr, 10);
    if (verb == "lines") {
      const size_t n = index;
      while (lines.size() > n) lines.pop_back();
      for (int extra = 1; lines.size() < n; ++extra)
        lines.push_back("EXTRA" + std::to_string(extra) + "^999^X");
    } else if (verb == "server") {
      lines[0] = arg;
    } else if (verb == "refuse" && index >= 1 && index < lines.size()) {
      // Refused for the field the line names, which a swap may have moved here.
      const AnswerField* field = kestro::dd::AnswerFieldFor(Piece(lines[index], 2));
      SetValue(lines, index, field != nullptr ? Refused(*field) : "ABC");
    } else if (verb == "swap") {
      const size_t other = std::strtoul(arg.substr(arg.find(':') + 1).c_str(), nullptr, 10);
      if (index < lines.size() && other < lines.size()) std::swap(lines[index], lines[other]);
    } else if (verb == "value") {
      SetValue(lines, index, arg.substr(arg.find(':') + 1));
    } else if (verb == "nul" && index < lines.size()) {
      lines[index] += std::string(1, '\0') + "AFTER";
    } else if (verb == "longline" && index < lines.size()) {
      SetValue(lines, index, std::string(1 << 20, 'L'));
    } else if (verb == "manylines") {
      while (lines.size() < 1000000) lines.push_back("MORE^999^X");
    } else if (verb == "cr") {
      end = "\r";
    } else if (verb == "empty") {
      return {};
    } else if (verb == "binary") {
      std::string bytes(4096, '\0');
      uint32_t state = 2463534242u;
      for (char& c : bytes) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        c = static_cast<char>(state & 0xFF);
      }
      return bytes;
    }
  }
  return Join(lines, end);
}

void Finish() {
  if (g_finished) return;
  g_finished = true;
  if (!g_haveInput) {
    g_log.Write("finished without input: nothing written");
  } else {
    const std::string bytes = ResultBytes();
    const bool written = WriteFile(g_folder + "KestroInput.txt", bytes);
    g_log.Write("results %s %u bytes", written ? "written" : "NOT written",
                static_cast<unsigned>(bytes.size()));
    if (g_options.clients) WriteFile(g_folder + "clients.txt", "stand-in client list\r\n");
  }
  DestroyWindow(g_form);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdFinish && HIWORD(wParam) == BN_CLICKED) Finish();
      return 0;
    case WM_TIMER:
      if (wParam == kFinishTimer) {
        KillTimer(window, kFinishTimer);
        Finish();
      } else if (wParam == kStayTimer ||
                 (wParam == kQuitFileTimer &&
                  GetFileAttributesA(g_options.quitFile.c_str()) != INVALID_FILE_ATTRIBUTES)) {
        DestroyWindow(window);
      }
      return 0;
    case WM_CLOSE:
      g_log.Write("close");
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (!g_finished) g_log.Write("ended without results");
      if (g_main != nullptr) DestroyWindow(g_main);
      g_main = nullptr;
      g_log.Write("gone");
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(window, &ps);
      SetBkMode(dc, TRANSPARENT);
      const char text[] = "Interview in progress (stand-in)";
      TextOutA(dc, 20, 20, text, static_cast<int>(sizeof(text) - 1));
      if (g_haveInput) {
        // Entry numbers come with their backquote; the patient sees the number alone.
        auto number = [](const std::string& v) { return v.empty() || v[0] != '`' ? v : v.substr(1); };
        const std::string who = "Patient " + number(g_input[".02"]) + ", program " +
                                number(g_input["2"]) + ", date " + g_input[".05"];
        TextOutA(dc, 20, 44, who.c_str(), static_cast<int>(who.size()));
      }
      EndPaint(window, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
  const HWND child = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, g_form,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     GetModuleHandleA(nullptr), nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  return child;
}

// The three questions on the form, with the answers a person would click through with.
void BuildQuestions() {
  const auto& table = kestro::dd::AnswerFields();
  const AnswerField* q[3] = {kestro::dd::AnswerFieldFor("101"), kestro::dd::AnswerFieldFor("102"),
                             kestro::dd::AnswerFieldFor("103")};
  if (table.empty() || q[0] == nullptr || q[1] == nullptr || q[2] == nullptr) return;
  Child("STATIC", q[0]->question.c_str(), 0, 20, 80, 470, 18, 0);
  g_q1 = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 20, 100, 200, 160, kIdQ1);
  for (const char* meaning : {"NEVER", "RARELY", "SOMETIMES", "OFTEN", "ALWAYS"})
    SendMessageA(g_q1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(meaning));
  SendMessageA(g_q1, CB_SETCURSEL, std::strtoul(q[0]->sample.c_str(), nullptr, 10), 0);
  g_q2 = Child("BUTTON", q[1]->question.c_str(), BS_AUTOCHECKBOX | WS_TABSTOP, 20, 140, 470, 20,
               kIdQ2);
  SendMessageA(g_q2, BM_SETCHECK, q[1]->sample == "Y" ? BST_CHECKED : BST_UNCHECKED, 0);
  Child("STATIC", q[2]->question.c_str(), 0, 20, 176, 470, 18, 0);
  g_q3 = Child("EDIT", q[2]->sample.c_str(), WS_BORDER | ES_NUMBER | WS_TABSTOP, 20, 196, 60, 22, kIdQ3);
  Child("STATIC", "The other questions keep their usual answers.", 0, 20, 236, 470, 18, 0);
  Child("BUTTON", "Finish", BS_DEFPUSHBUTTON | WS_TABSTOP, 380, 270, 100, 30, kIdFinish);
}

bool Register(const char* className, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  return RegisterClassA(&wc) != 0;
}

void ApplyOption(const std::string& option, const std::string& value) {
  if (option == "--delay-ms") {
    g_options.delayMs = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
  } else if (option == "--stay-ms") {
    g_options.stayMs = static_cast<UINT>(std::strtoul(value.c_str(), nullptr, 10));
  } else if (option == "--finish-after-ms") {
    g_options.finishMs = static_cast<UINT>(std::strtoul(value.c_str(), nullptr, 10));
    g_options.finishTimer = true;
  } else if (option == "--log") {
    g_log.Open(value.c_str());
  } else if (option == "--quit-when") {
    g_options.quitFile = value;
  } else if (option == "--pos") {
    std::sscanf(value.c_str(), "%d,%d,%d,%d", &g_options.x, &g_options.y, &g_options.w,
                &g_options.h);
  } else if (option == "--answers") {
    g_options.answersFile = value;
  } else if (option == "--keep-input") {
    g_options.keepInput = value;
  } else if (option == "--clients") {
    g_options.clients = value != "0";
  } else if (option == "--broken") {
    g_options.broken.push_back(value);
  }
}

void ReadScript() {
  std::ifstream in(g_folder + "pelto4-script.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    ApplyOption(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  g_folder = FolderOf(path);
  ReadScript();
  for (int i = 1; i + 1 < argc; i += 2) ApplyOption(argv[i], argv[i + 1]);
  g_startTime = ClockHHMM();
  g_log.Write("started");
  ReadInput();
  ReadAnswers();
  if (g_options.delayMs > 0) Sleep(g_options.delayMs);

  if (!Register("ThunderRT6Main", DefWindowProcA) || !Register("ThunderRT6FormDC", FormProc))
    return 1;
  const HINSTANCE module = GetModuleHandleA(nullptr);
  g_main = CreateWindowExA(0, "ThunderRT6Main", "PELTO4", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           module, nullptr);
  g_form = CreateWindowExA(0, "ThunderRT6FormDC", "PELTO4", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           g_options.x, g_options.y, g_options.w, g_options.h, nullptr, nullptr,
                           module, nullptr);
  if (g_main == nullptr || g_form == nullptr) return 1;
  if (g_haveInput) BuildQuestions();
  ShowWindow(g_form, SW_SHOWNORMAL);
  UpdateWindow(g_form);
  SetForegroundWindow(g_form);
  g_log.Write("shown");
  if (g_options.stayMs > 0) SetTimer(g_form, kStayTimer, g_options.stayMs, nullptr);
  if (!g_options.quitFile.empty()) SetTimer(g_form, kQuitFileTimer, 50, nullptr);
  if (g_options.finishTimer) SetTimer(g_form, kFinishTimer, g_options.finishMs, nullptr);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Keys are logged whichever of the form's windows has the focus.
    switch (message.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        g_log.Write("keydown %u", static_cast<unsigned>(message.wParam));
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        g_log.Write("keyup %u", static_cast<unsigned>(message.wParam));
        break;
      default:
        break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  g_log.Write("exit");
  return 0;
}
