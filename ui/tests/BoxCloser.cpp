#include "ui/tests/BoxCloser.h"

namespace ui::testing {
namespace {

struct Search {
  std::string caption;
  HWND found = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof(cls));
  char title[256] = {};
  GetWindowTextA(window, title, sizeof(title));
  if (std::string(cls) == "#32770" && search->caption == title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

struct Children {
  SeenBox* seen;
};

BOOL CALLBACK ReadChild(HWND child, LPARAM param) {
  auto* seen = reinterpret_cast<SeenBox*>(param);
  char cls[64] = {};
  GetClassNameA(child, cls, sizeof(cls));
  const LONG style = GetWindowLongA(child, GWL_STYLE);
  const int id = GetDlgCtrlID(child);
  if (_stricmp(cls, "Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      if (IsWindowVisible(child) && SendMessageA(child, STM_GETICON, 0, 0) != 0)
        seen->hasIcon = true;
    } else if (seen->text.empty()) {
      char text[4096] = {};
      GetWindowTextA(child, text, sizeof(text));
      seen->text = text;
    }
  }
  if (_stricmp(cls, "Button") == 0 && (id == IDYES || id == IDNO) && IsWindowVisible(child))
    seen->hasYesNo = true;
  return TRUE;
}

}  // namespace

BoxCloser::BoxCloser(std::string caption, int button, DWORD timeoutMs)
    : caption_(std::move(caption)), button_(button), timeoutMs_(timeoutMs) {
  thread_ = std::thread([this] { Run(); });
}

BoxCloser::~BoxCloser() {
  if (!joined_ && thread_.joinable()) thread_.join();
}

SeenBox BoxCloser::Result() {
  if (!joined_ && thread_.joinable()) thread_.join();
  joined_ = true;
  return seen_;
}

void BoxCloser::Run() {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs_) {
    Search search{caption_};
    EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      seen_.found = true;
      EnumChildWindows(search.found, &ReadChild, reinterpret_cast<LPARAM>(&seen_));
      PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(search.found, button_)));
      return;
    }
    Sleep(20);
  }
}

}  // namespace ui::testing
