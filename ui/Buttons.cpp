#include "ui/Buttons.h"

#include "ui/Controls.h"

namespace ui {

// Ids that no control of ours uses: Return then presses nothing.
constexpr WORD kNoDefaultId = 0xFFF0;

HWND CreateButton(HWND parent, const std::string& caption, int id, int x, int y, int width,
                  int height, bool isDefault) {
  return CreateControl("BUTTON", caption,
                       WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, width,
                       height, parent, id);
}

void SetButtonGlyph(HWND button, HBITMAP glyph) {
  if (button == nullptr || glyph == nullptr) return;
  BITMAP info{};
  GetObject(glyph, sizeof(info), &info);
  RECT r;
  GetClientRect(button, &r);
  const HWND picture = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 8,
                                       (r.bottom - info.bmHeight) / 2, info.bmWidth, info.bmHeight,
                                       button, nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(glyph));
}

void DefaultButton::Set(HWND button) {
  if (button_ == button) return;
  if (button_ != nullptr && IsWindow(button_))
    SendMessageA(button_, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  button_ = button;
  if (button_ != nullptr) SendMessageA(button_, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

bool DefaultButton::HandleMessage(UINT message, LRESULT& result) const {
  if (message != DM_GETDEFID) return false;
  const WORD id = button_ != nullptr ? static_cast<WORD>(GetDlgCtrlID(button_)) : kNoDefaultId;
  result = MAKELRESULT(id, DC_HASDEFID);
  return true;
}

}  // namespace ui
