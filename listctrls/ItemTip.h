#pragma once
// Where the shared item tip goes and how wide it is: it lies over the item and is at least as
// wide as the list, wider when the text needs it, and it stays inside the work area.

#include <string>

#include "base/Dpi.h"

namespace listctrls {

struct TipRect {
  int x = 0;
  int width = 0;
};

struct WorkArea {
  bool known = false;
  int left = 0;
  int right = 0;
};

// listWidth: the list's client width (its content width in long mode); x: the item's left
// edge on the screen; textWidth: the extent of the item's text. The check-box column and the
// margin beside the text are the design's, at the list's DPI.
TipRect PlaceItemTip(int textWidth, int listWidth, int x, bool checkBoxes, const WorkArea& area,
                     const base::Dpi& dpi = base::Dpi());

// The text a tip shows: an item beginning with two underscores shows a single space.
std::string TipText(const std::string& shown);

// Average character width from the extent of the 52 letters A-Z a-z.
int AverageCharWidthFromExtent(int extentOf52Letters);

}  // namespace listctrls
