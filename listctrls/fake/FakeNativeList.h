#pragma once
// An in-memory native list for tests and benchmarks: it behaves as the platform's list box
// does for what the models use (prefix search wraps round, deletes move the selection, the top
// index stays within the items) and records what the models asked of it.

#include <algorithm>
#include <string>
#include <vector>

#include "base/Strings.h"
#include "listctrls/NativeList.h"
#include "base/Dpi.h"

namespace listctrls::fake {

class FakeNativeList : public NativeList {
 public:
  struct Item {
    std::string text;
    uintptr_t data = 0;
    int height = 0;
    bool selected = false;
  };

  int Count() const override { return static_cast<int>(items.size()); }
  int Scaled(int designPixels) const override { return dpi(designPixels); }
  int AddString(const std::string& shown) override { return InsertString(-1, shown); }
  int InsertString(int index, const std::string& shown) override {
    if (refuse) return -1;
    if (index < 0 || index > Count()) index = Count();
    const int height = measureItem ? measureItem(shown) : itemHeight;
    items.insert(items.begin() + index, Item{shown, 0, height, false});
    if (curSel >= index) ++curSel;
    return index;
  }
  void DeleteString(int index) override {
    if (index < 0 || index >= Count()) return;
    items.erase(items.begin() + index);
    if (curSel == index)
      curSel = -1;
    else if (curSel > index)
      --curSel;
    if (top > index) --top;
    ClampTop();
  }
  void ResetContent() override {
    items.clear();
    curSel = -1;
    top = 0;
  }
  bool GetText(int index, std::string& shown) const override {
    if (index < 0 || index >= Count()) return false;
    shown = items[static_cast<size_t>(index)].text;
    return true;
  }
  uintptr_t ItemData(int index) const override {
    return index < 0 || index >= Count() ? 0 : items[static_cast<size_t>(index)].data;
  }
  void SetItemData(int index, uintptr_t data) override {
    if (index >= 0 && index < Count()) items[static_cast<size_t>(index)].data = data;
  }
  int FindPrefix(int after, const std::string& prefix) const override {
    const int n = Count();
    for (int k = 1; k <= n; ++k) {
      const int i = ((after < 0 ? -1 : after) + k) % n;
      const std::string& t = items[static_cast<size_t>(i)].text;
      if (t.size() >= prefix.size() &&
          base::CompareText(std::string_view(t).substr(0, prefix.size()), prefix) == 0)
        return i;
    }
    return -1;
  }
  int CurSel() const override { return curSel; }
  void SetCurSel(int index) override { curSel = index >= 0 && index < Count() ? index : -1; }
  bool Selected(int index) const override {
    return index >= 0 && index < Count() && items[static_cast<size_t>(index)].selected;
  }
  void SetSelected(int index, bool selected) override {
    if (index >= 0 && index < Count()) items[static_cast<size_t>(index)].selected = selected;
  }
  void SetCaretIndex(int index) override { caret = index; }
  int TopIndex() const override { return top; }
  void SetTopIndex(int index) override {
    top = index;
    ClampTop();
  }
  int ItemHeight() const override { return itemHeight; }
  int ItemHeightAt(int index) const override {
    return index < 0 || index >= Count() ? itemHeight : items[static_cast<size_t>(index)].height;
  }
  int Height() const override { return height; }
  int Width() const override { return clientWidth + 20; }  // border and scroll bar
  int ClientWidth() const override { return clientWidth; }
  int ClientHeight() const override { return height - 4; }
  int AverageCharWidth() const override { return avgCharWidth; }
  void SetTabStops(const std::vector<int>& units) override { tabStops = units; }
  void SetRedraw(bool on) override { redrawOff += on ? -1 : 1; }
  void InvalidateItem(int index) override { repaintedItems.push_back(index); }
  void Invalidate() override {}
  int ScrollThumb() const override { return thumb; }
  void SetScrollThumb(int position) override { thumb = position; }
  void PostShowItemTip(int index) override { postedTips.push_back(index); }
  void ShowItemTip(int index, int clientY, bool capture) override {
    tipShowing = true;
    tipIndex = index;
    tipY = clientY;
    tipCapture = capture;
  }
  void HideItemTip() override { tipShowing = false; }
  bool ApplicationActive() const override { return true; }
  bool ListIsActiveControl() const override { return true; }

  // What the list shows: every native text in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Item& i : items) out.push_back(i.text);
    return out;
  }

  std::vector<Item> items;
  int curSel = -1;
  int top = 0;
  int caret = -1;
  int itemHeight = 16;
  base::Dpi dpi;       // the control's, for the lengths of the design
  int height = 104;  // six whole rows: page step 5
  int clientWidth = 120;
  int avgCharWidth = 7;
  int thumb = 0;
  int redrawOff = 0;
  bool refuse = false;
  bool tipShowing = false;
  int tipIndex = -1, tipY = 0;
  bool tipCapture = false;
  std::vector<int> tabStops;
  std::vector<int> repaintedItems;
  std::vector<int> postedTips;

 private:
  void ClampTop() {
    if (top > Count() - 1) top = Count() - 1;
    if (top < 0) top = 0;
  }
};

}  // namespace listctrls::fake
