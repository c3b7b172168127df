// What a screen reader and a keyboard-only user meet in our windows, read from outside the
// program as assistive technology reads it. It has no window of its own.
//
//   e2e_access_probe read TITLE LOG
//       every window of the program owning the top-level window TITLE, through Active
//       Accessibility: "acc <class> id=<id> role=<role> name=[..] value=[..] state=<hex> vis=<0|1>"
//       root=[title of its top-level window]
//       (the client object each window gives); for each list box of the program its rows as
//       the native list holds them, "lbtext <i> [..]" (LB_GETTEXT), as its accessible object
//       names them, "item <i> [..] state=<hex>", and as the system's own list object reads
//       them, "std <i> [..]"
//   e2e_access_probe focus LOG
//       the object with the keyboard focus: "focus <class> role=<role> name=[..] value=[..]
//       state=<hex>"
//   e2e_access_probe contrast on|off|get LOG
//       switch the system's high-contrast setting (SPI_SETHIGHCONTRAST, broadcast to every
//       window) or read it: "contrast <0|1>"
//   e2e_access_probe keys TITLE LOG
//       the tab order of the window TITLE, "tab <class> [text] x,y,w,h"; each step that goes
//       back in reading order, "back <from> -> <to>"; each mnemonic two controls or menu titles
//       share, "clash <c>"; the default button's id, "default <id>"

#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/FormKeys.h"
#include "testbed/EventLog.h"

namespace {

std::string ClassOf(HWND w) {
  char text[128] = {};
  GetClassNameA(w, text, sizeof(text));
  return text;
}

std::string TextOf(HWND w) {
  char text[1024] = {};
  DWORD_PTR got = 0;
  SendMessageTimeoutA(w, WM_GETTEXT, sizeof(text) - 1, reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 2000, &got);
  return text;
}

std::string Narrow(BSTR b) {
  if (b == nullptr) return std::string();
  const int length = static_cast<int>(SysStringLen(b));
  const int n = WideCharToMultiByte(CP_ACP, 0, b, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, b, length, out.data(), n, nullptr, nullptr);
  SysFreeString(b);
  return out;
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

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

struct Facts {
  bool ok = false;
  LONG role = 0;
  LONG state = 0;
  std::string name, value;
};

Facts Read(IAccessible* acc, LONG id) {
  Facts f;
  if (acc == nullptr) return f;
  const VARIANT child = Child(id);
  VARIANT role, state;
  VariantInit(&role);
  VariantInit(&state);
  if (SUCCEEDED(acc->get_accRole(child, &role)) && role.vt == VT_I4) {
    f.ok = true;
    f.role = role.lVal;
  }
  if (SUCCEEDED(acc->get_accState(child, &state)) && state.vt == VT_I4) f.state = state.lVal;
  BSTR name = nullptr, value = nullptr;
  if (acc->get_accName(child, &name) == S_OK) f.name = Narrow(name);
  if (acc->get_accValue(child, &value) == S_OK) f.value = Narrow(value);
  return f;
}

std::string RoleName(LONG role) {
  char text[128] = {};
  if (GetRoleTextA(static_cast<DWORD>(role), text, sizeof(text)) == 0) return std::to_string(role);
  std::string out = text;
  for (char& c : out) {
    if (c == ' ') c = '_';
  }
  return out;
}

IAccessible* ClientObject(HWND w) {
  IAccessible* acc = nullptr;
  if (FAILED(AccessibleObjectFromWindow(w, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&acc))))
    return nullptr;
  return acc;
}

BOOL CALLBACK CollectChild(HWND w, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(w);
  return TRUE;
}

BOOL CALLBACK Collect(HWND w, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(w);
  EnumChildWindows(w, &CollectChild, param);
  return TRUE;
}

HWND WaitForTitle(const char* title) {
  for (int i = 0; i < 3000; ++i) {
    const HWND w = FindWindowA(nullptr, title);
    if (w != nullptr && IsWindowVisible(w)) return w;
    Sleep(20);
  }
  return nullptr;
}

void LogObject(testbed::EventLog& log, const char* what, HWND w, const Facts& f) {
  log.Write("%s %s id=%d role=%s name=[%s] value=[%s] state=%lx vis=%d root=[%s]", what,
            ClassOf(w).c_str(), GetDlgCtrlID(w), RoleName(f.role).c_str(), Escaped(f.name).c_str(),
            Escaped(f.value).c_str(), static_cast<unsigned long>(f.state),
            IsWindowVisible(w) ? 1 : 0, Escaped(TextOf(GetAncestor(w, GA_ROOT))).c_str());
}

void ReadList(testbed::EventLog& log, HWND list) {
  DWORD_PTR count = 0;
  SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count);
  for (int i = 0; i < static_cast<int>(count); ++i) {
    DWORD_PTR length = 0;
    SendMessageTimeoutA(list, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 2000, &length);
    std::vector<char> text(length + 1 + 64, '\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &got);
    log.Write("lbtext %d [%s]", i, text.data());
    // The same through the wide message, which the system converts on the list's side.
    std::vector<wchar_t> wide(length + 1 + 64, L'\0');
    SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()),
                        SMTO_ABORTIFHUNG, 2000, &got);
    BSTR b = SysAllocString(wide.data());
    log.Write("lbtextw %d [%s]", i, Narrow(b).c_str());
  }
  if (IAccessible* acc = ClientObject(list)) {
    LONG children = 0;
    acc->get_accChildCount(&children);
    for (LONG i = 1; i <= children; ++i) {
      const Facts f = Read(acc, i);
      log.Write("item %ld [%s] state=%lx", i - 1, Escaped(f.name).c_str(),
                static_cast<unsigned long>(f.state));
    }
    acc->Release();
  }
  IAccessible* standard = nullptr;
  if (SUCCEEDED(CreateStdAccessibleObject(list, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&standard)))) {
    LONG children = 0;
    standard->get_accChildCount(&children);
    for (LONG i = 1; i <= children; ++i) {
      log.Write("std %ld [%s]", i - 1, Escaped(Read(standard, i).name).c_str());
    }
    standard->Release();
  }
}

int ReadAll(const char* title, const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  const HWND top = WaitForTitle(title);
  if (top == nullptr) {
    log.Write("no window");
    return 1;
  }
  std::vector<HWND> windows;
  EnumThreadWindows(GetWindowThreadProcessId(top, nullptr), &Collect,
                    reinterpret_cast<LPARAM>(&windows));
  for (HWND w : windows) {
    const bool list = lstrcmpiA(ClassOf(w).c_str(), "ListBox") == 0;
    if (!IsWindowVisible(w) && !list) continue;
    IAccessible* acc = ClientObject(w);
    LogObject(log, "acc", w, Read(acc, CHILDID_SELF));
    if (acc != nullptr) acc->Release();
    if (list) ReadList(log, w);
  }
  log.Write("done");
  return 0;
}

int Focus(const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  const HWND fg = GetForegroundWindow();
  if (fg == nullptr || !GetGUIThreadInfo(GetWindowThreadProcessId(fg, nullptr), &info) ||
      info.hwndFocus == nullptr) {
    log.Write("focus none");
    return 1;
  }
  IAccessible* acc = ClientObject(info.hwndFocus);
  LogObject(log, "focus", info.hwndFocus, Read(acc, CHILDID_SELF));
  if (acc != nullptr) acc->Release();
  return 0;
}

std::string MenuTitle(HMENU menu, int i) {
  char text[128] = {};
  GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
  return text;
}

int Keys(const char* title, const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  const HWND top = WaitForTitle(title);
  if (top == nullptr) {
    log.Write("no window");
    return 1;
  }
  // The tab order as the dialog manager walks it, from the first tab stop on.
  std::vector<HWND> order;
  const HWND first = GetNextDlgTabItem(top, nullptr, FALSE);
  for (HWND w = first; w != nullptr && order.size() < 64;) {
    order.push_back(w);
    w = GetNextDlgTabItem(top, w, FALSE);
    if (w == first) break;
  }
  std::vector<platform::Box> boxes;
  for (HWND w : order) {
    RECT r{};
    GetWindowRect(w, &r);
    boxes.push_back({r.left, r.top, r.right, r.bottom});
    log.Write("tab %s [%s] %ld,%ld,%ld,%ld", ClassOf(w).c_str(), Escaped(TextOf(w)).c_str(), r.left,
              r.top, r.right - r.left, r.bottom - r.top);
  }
  for (size_t i = 1; i < boxes.size(); ++i) {
    if (platform::StepsBack(boxes[i - 1], boxes[i])) log.Write("back %zu -> %zu", i - 1, i);
  }
  // Mnemonics of the captions the dialog manager acts on, and of the menu bar.
  std::vector<std::string> texts;
  std::vector<platform::ControlEntry> controls;
  std::vector<HWND> all;
  EnumChildWindows(top, &CollectChild, reinterpret_cast<LPARAM>(&all));
  for (HWND w : all) {
    const std::string cls = ClassOf(w);
    if (!IsWindowVisible(w)) continue;
    if (lstrcmpiA(cls.c_str(), "Static") != 0 && lstrcmpiA(cls.c_str(), "Button") != 0) continue;
    if ((GetWindowLongA(w, GWL_STYLE) & SS_NOPREFIX) != 0 && lstrcmpiA(cls.c_str(), "Static") == 0)
      continue;
    texts.push_back(TextOf(w));
  }
  std::vector<std::string> menuTitles;
  if (const HMENU menu = GetMenu(top)) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) menuTitles.push_back(MenuTitle(menu, i));
  }
  for (const std::string& t : texts)
    controls.push_back({"", platform::Role::Label, t.c_str(), false});
  std::vector<const char*> menus;
  for (const std::string& t : menuTitles) menus.push_back(t.c_str());
  for (char c : platform::MnemonicClashes(controls, menus)) log.Write("clash %c", c);
  DWORD_PTR def = 0;
  SendMessageTimeoutA(top, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 2000, &def);
  log.Write("default %d", HIWORD(def) == DC_HASDEFID ? LOWORD(def) : -1);
  log.Write("done");
  return 0;
}

int Contrast(const std::string& what, const char* logPath) {
  testbed::EventLog log;
  log.Open(logPath);
  HIGHCONTRASTA hc{};
  hc.cbSize = sizeof(hc);
  if (what != "get") {
    SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0);
    hc.cbSize = sizeof(hc);
    hc.dwFlags =
        what == "on" ? (hc.dwFlags | HCF_HIGHCONTRASTON) : (hc.dwFlags & ~HCF_HIGHCONTRASTON);
    if (!SystemParametersInfoA(SPI_SETHIGHCONTRAST, sizeof(hc), &hc,
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE))
      log.Write("refused %lu", GetLastError());
  }
  hc = HIGHCONTRASTA{};
  hc.cbSize = sizeof(hc);
  const BOOL got = SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0);
  log.Write("contrast %d%s", (hc.dwFlags & HCF_HIGHCONTRASTON) != 0 ? 1 : 0, got ? "" : " unread");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CoInitialize(nullptr);
  const std::string command = argc > 1 ? argv[1] : "";
  int rc = 2;
  if (command == "read" && argc > 3) {
    rc = ReadAll(argv[2], argv[3]);
  } else if (command == "focus" && argc > 2) {
    rc = Focus(argv[2]);
  } else if (command == "keys" && argc > 3) {
    rc = Keys(argv[2], argv[3]);
  } else if (command == "contrast" && argc > 3) {
    rc = Contrast(argv[2], argv[3]);
  } else {
    std::fprintf(stderr,
                 "usage: e2e_access_probe read TITLE LOG | focus LOG | keys TITLE LOG |"
                 " contrast on|off|get LOG\n");
  }
  CoUninitialize();
  return rc;
}
