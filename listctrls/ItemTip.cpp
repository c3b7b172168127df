#include "listctrls/ItemTip.h"

#include "listctrls/ListBox.h"

namespace listctrls {

TipRect PlaceItemTip(int textWidth, int listWidth, int x, bool checkBoxes, const WorkArea& area,
                     const base::Dpi& dpi) {
  TipRect r{x, listWidth};
  if (checkBoxes) {
    r.width -= dpi(kCheckBoxColumn);
    r.x += dpi(kCheckBoxColumn);
  }
  if (r.width < textWidth) r.width = textWidth + dpi(4);
  if (area.known) {
    if (r.width >= area.right - area.left)
      r.x = area.left;
    else if (r.x + r.width > area.right)
      r.x = area.right - r.width;
  }
  return r;
}

std::string TipText(const std::string& shown) {
  if (shown.size() >= 2 && shown[0] == '_' && shown[1] == '_') return " ";
  return shown;
}

int AverageCharWidthFromExtent(int cx) {
  return static_cast<int>((static_cast<double>(cx) / 26.0 + 1.0) / 2.0);
}

}  // namespace listctrls
