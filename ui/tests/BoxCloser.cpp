#include "ui/tests/BoxCloser.h"

#include "ui/tests/WindowDriver.h"

namespace ui::testing {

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
  const HWND box = WaitForWindow("#32770", caption_, timeoutMs_);
  if (box == nullptr) return;
  seen_.found = true;
  for (const ChildInfo& child : Children(box)) {
    const HWND handle = child.handle;
    if (_stricmp(child.className.c_str(), "Static") == 0) {
      const LONG style = GetWindowLongA(handle, GWL_STYLE);
      if ((style & SS_TYPEMASK) == SS_ICON) {
        if (child.visible && SendMessageA(handle, STM_GETICON, 0, 0) != 0) seen_.hasIcon = true;
      } else if (seen_.text.empty()) {
        seen_.text = child.text;
      }
    }
    if (_stricmp(child.className.c_str(), "Button") == 0 &&
        (child.id == IDYES || child.id == IDNO) && child.visible)
      seen_.hasYesNo = true;
  }
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button_)));
}

}  // namespace ui::testing
