#include "ui/RadioGroup.h"

#include "ui/Controls.h"

namespace ui {

void RadioGroup::Create(HWND parent, const std::string& caption,
                        const std::vector<std::string>& items, int x, int y, int width, int height,
                        int firstId, int columns) {
  box_ = CreateControl("BUTTON", caption, BS_GROUPBOX, x, y, width, height, parent, -1);
  buttons_.clear();
  if (columns < 1) columns = 1;
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  const int columnWidth = (width - 16) / columns;
  const int rowHeight = rows > 0 ? (height - 24) / rows : 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const int column = static_cast<int>(i) / (rows > 0 ? rows : 1);
    const int row = static_cast<int>(i) % (rows > 0 ? rows : 1);
    const DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
    buttons_.push_back(CreateControl("BUTTON", items[i], style, x + 8 + column * columnWidth,
                                     y + 18 + row * rowHeight, columnWidth - 4, 18, parent,
                                     firstId + static_cast<int>(i)));
  }
}

int RadioGroup::ItemIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (SendMessageA(buttons_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<int>(i);
  }
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    SendMessageA(buttons_[i], BM_SETCHECK,
                 static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

}  // namespace ui
