#pragma once
// Port: the native list control under a list box model. It holds only what is drawn (the shown
// text of each item) and one data word per item; the model keeps everything else. The Win32
// side is an owner-draw LISTBOX, the fake an in-memory list.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace listctrls {

class NativeList {
 public:
  virtual ~NativeList() = default;

  // Items. Add and Insert answer the new index, or -1 when the control refused the item.
  virtual int Count() const = 0;
  virtual int AddString(const std::string& shown) = 0;
  virtual int InsertString(int index, const std::string& shown) = 0;
  virtual void DeleteString(int index) = 0;
  virtual void ResetContent() = 0;
  // False when index is not an item.
  virtual bool GetText(int index, std::string& shown) const = 0;
  virtual uintptr_t ItemData(int index) const = 0;
  virtual void SetItemData(int index, uintptr_t data) = 0;
  // The first item after 'after' whose text begins with prefix (ignoring case), wrapping round
  // to the start; after = -1 searches from item 0. -1 when none.
  virtual int FindPrefix(int after, const std::string& prefix) const = 0;

  // Selection and scrolling.
  virtual int CurSel() const = 0;
  virtual void SetCurSel(int index) = 0;
  virtual bool Selected(int index) const = 0;
  virtual void SetSelected(int index, bool selected) = 0;
  virtual void SetCaretIndex(int index) = 0;
  virtual int TopIndex() const = 0;
  virtual void SetTopIndex(int index) = 0;

  // Geometry: the fixed item height, the height of one item (0 for a hidden one), the control's
  // outer height and width and its client size, the font's average character width.
  virtual int ItemHeight() const = 0;
  virtual int ItemHeightAt(int index) const = 0;
  virtual int Height() const = 0;
  virtual int Width() const = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual int AverageCharWidth() const = 0;
  virtual void SetTabStops(const std::vector<int>& dialogUnits) = 0;
  // A length of the 96-DPI design in pixels at the control's DPI (the check-box column, the
  // panel's buttons, the margins).
  virtual int Scaled(int designPixels) const { return designPixels; }

  // Painting.
  virtual void SetRedraw(bool on) = 0;
  virtual void InvalidateItem(int index) = 0;
  virtual void Invalidate() = 0;

  // The own scroll bar of long mode: thumb position 0 ... 100.
  virtual int ScrollThumb() const = 0;
  virtual void SetScrollThumb(int position) = 0;

  // The item tip: posting lets the model show the tip once the current message is done.
  virtual void PostShowItemTip(int index) = 0;
  virtual void ShowItemTip(int index, int clientY, bool captureMouse) = 0;
  virtual void HideItemTip() = 0;
  // True when the application is active and when the list (or its parent) is the active control.
  virtual bool ApplicationActive() const = 0;
  virtual bool ListIsActiveControl() const = 0;

  // Set by the model: the height the native control should give a newly added item.
  std::function<int(const std::string& shown)> measureItem;
};

}  // namespace listctrls
