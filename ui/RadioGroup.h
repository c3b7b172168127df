#pragma once
// A framed group of radio buttons in one or more columns; ItemIndex is the checked one.

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

class RadioGroup {
 public:
  // The buttons get the ids firstId, firstId + 1, ...
  void Create(HWND parent, const std::string& caption, const std::vector<std::string>& items, int x,
              int y, int width, int height, int firstId, int columns = 1);
  int ItemIndex() const;  // -1 when none is checked
  void SetItemIndex(int index);
  HWND Box() const { return box_; }
  const std::vector<HWND>& Buttons() const { return buttons_; }

 private:
  HWND box_ = nullptr;
  std::vector<HWND> buttons_;
};

}  // namespace ui
