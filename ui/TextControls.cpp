#include "ui/TextControls.h"

#include <vector>

#include "ui/Controls.h"

namespace ui {

HWND CreateEdit(HWND parent, int id, int x, int y, int width, int height, EditOptions o) {
  DWORD style = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  if (o.password) style |= ES_PASSWORD;
  if (o.upperCase) style |= ES_UPPERCASE;
  if (o.readOnly) style |= ES_READONLY;
  if (o.multiline) style = (style & ~ES_AUTOHSCROLL) | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  const HWND edit =
      CreateControl("EDIT", "", style, x, y, width, height, parent, id, WS_EX_CLIENTEDGE);
  if (o.password) SendMessageA(edit, EM_SETPASSWORDCHAR, '*', 0);
  return edit;
}

HWND CreateLabel(HWND parent, const std::string& text, int x, int y, int width, int height,
                 bool bold, int id) {
  const HWND label = CreateControl("STATIC", text, SS_LEFT, x, y, width, height, parent, id);
  if (bold) SetControlFont(label, DialogFont(true));
  return label;
}

int TextWidth(HWND control) {
  const std::string text = ControlText(control);
  SIZE size{};
  if (const HDC dc = GetDC(control)) {
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
  }
  return static_cast<int>(size.cx);
}

std::string ControlText(HWND control) {
  const int length = GetWindowTextLengthA(control);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

base::SecretText ControlSecret(HWND control) {
  const int length = GetWindowTextLengthA(control);
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(control, buffer.data(), length + 1);
  base::SecretText text(std::string_view(buffer.data(), static_cast<size_t>(got > 0 ? got : 0)));
  SecureZeroMemory(buffer.data(), buffer.size());
  return text;
}

void WipeControlText(HWND control) {
  if (control == nullptr || !IsWindow(control)) return;
  // Same-length filler first, so the control's own buffer is overwritten rather than freed.
  const int length = GetWindowTextLengthA(control);
  if (length > 0) {
    const std::string filler(static_cast<size_t>(length), ' ');
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(filler.c_str()));
  }
  SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
}

void SetMemoLines(HWND memo, const std::vector<std::string>& lines) {
  SetWindowTextA(memo, JoinLines(lines).c_str());
}

HWND CreateListBox(HWND parent, int id, int x, int y, int width, int height) {
  return CreateControl("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, x, y, width,
                       height, parent, id, WS_EX_CLIENTEDGE);
}

void SetListItems(HWND list, const std::vector<std::string>& items) {
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < items.size(); ++i) {
    const LRESULT at =
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].c_str()));
    if (at >= 0)
      SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
  }
}

int SelectedListItem(HWND list) {
  const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (at == LB_ERR) return -1;
  return static_cast<int>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

}  // namespace ui
