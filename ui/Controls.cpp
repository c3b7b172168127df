#include "ui/Controls.h"

#include "ui/Application.h"
#include "ui/WindowDpi.h"

namespace ui {

HFONT DialogFont(bool bold) {
  return DialogFontAt(SystemDpi(), bold);
}

HWND CreateControl(const char* className, const std::string& text, DWORD style, int x, int y,
                   int width, int height, HWND parent, int id, DWORD exStyle) {
  const HWND control = CreateWindowExA(
      exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Application::Instance().Module(), nullptr);
  if (control != nullptr) SetControlFont(control, DialogFont(false));
  return control;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

void InformationDialog(const std::string& text) {
  MessageBoxA(GetActiveWindow(), text.c_str(), Application::Instance().Title().c_str(),
              MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

}  // namespace ui
