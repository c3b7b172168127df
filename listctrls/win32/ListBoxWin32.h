#pragma once
// TKXListBox on screen: a real owner-draw LISTBOX whose item messages are intercepted so that
// to every other piece of code LB_GETTEXT answers the full item string and LB_GETITEMDATA the
// user value, while the control itself holds only the shown texts. Implements the NativeList
// port for the portable model; in long mode it owns the scroll bar the paging runs through.

#include <windows.h>

#include <memory>
#include <string>

#include "listctrls/ListBox.h"
#include "listctrls/NativeList.h"
#include "ui/Dpi.h"
#include "ui/Subclass.h"

namespace listctrls::win32 {

inline constexpr UINT MSG_SHOW_ITEM_TIP = 10460;

class TKXListBoxWnd : public NativeList {
 public:
  // longList decides at creation whether the control has its own scroll bar (long mode) or
  // the native one.
  TKXListBoxWnd(HWND parent, int id, RECT bounds, bool longList);
  ~TKXListBoxWnd() override;
  TKXListBoxWnd(const TKXListBoxWnd&) = delete;
  TKXListBoxWnd& operator=(const TKXListBoxWnd&) = delete;

  HWND Handle() const { return hwnd_; }
  HWND ScrollBar() const { return scrollBar_; }
  TKXListBox& Model() { return *model_; }
  HFONT Font() const { return font_; }
  void SetFont(HFONT font);
  // Lays the list out for a DPI: its font (and so its item height), the check boxes, the own
  // scroll bar's width.
  void SetDpi(const ui::Dpi& dpi);
  const ui::Dpi& ListDpi() const { return dpi_; }
  void SetBounds(RECT bounds);
  void SetParentWindow(HWND parent);
  void PlaceScrollBar();
  int LongContentWidth() const;
  COLORREF ItemTipColor = GetSysColor(COLOR_WINDOW);
  // The combo box whose panel hosts the list: focus inside it counts as the list's.
  HWND hostWindow = nullptr;

  static TKXListBoxWnd* FromHandle(HWND window);
  // The parent's messages that belong to the list (owner drawing, notifications, the own
  // scroll bar); true when handled, with the answer in result.
  static bool ParentMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result);

  // NativeList
  int Count() const override;
  int AddString(const std::string& shown) override;
  int InsertString(int index, const std::string& shown) override;
  void DeleteString(int index) override;
  void ResetContent() override;
  bool GetText(int index, std::string& shown) const override;
  uintptr_t ItemData(int index) const override;
  void SetItemData(int index, uintptr_t data) override;
  int FindPrefix(int after, const std::string& prefix) const override;
  int CurSel() const override;
  void SetCurSel(int index) override;
  bool Selected(int index) const override;
  void SetSelected(int index, bool selected) override;
  void SetCaretIndex(int index) override;
  int TopIndex() const override;
  void SetTopIndex(int index) override;
  int ItemHeight() const override { return itemHeight_; }
  int ItemHeightAt(int index) const override;
  int Height() const override;
  int Width() const override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  int AverageCharWidth() const override { return avgCharWidth_; }
  int Scaled(int designPixels) const override { return dpi_(designPixels); }
  void SetTabStops(const std::vector<int>& units) override;
  void SetRedraw(bool on) override;
  void InvalidateItem(int index) override;
  void Invalidate() override;
  int ScrollThumb() const override;
  void SetScrollThumb(int position) override;
  void PostShowItemTip(int index) override;
  void ShowItemTip(int index, int clientY, bool captureMouse) override;
  void HideItemTip() override;
  bool ApplicationActive() const override;
  bool ListIsActiveControl() const override;

 private:
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
  // Our own messages to the control. The platform may send the control further item
  // messages while it handles one (text conversion asks for lengths); while selfMessage_ is
  // set those pass straight through, so they see the shown texts and not the full strings.
  LRESULT Native(UINT message, WPARAM wParam, LPARAM lParam) const {
    ++selfMessage_;
    const LRESULT r = hook_.CallOriginal(message, wParam, lParam);
    --selfMessage_;
    return r;
  }
  mutable int selfMessage_ = 0;
  void DrawItem(const DRAWITEMSTRUCT& d);
  void HandOnToScrollBar(int x, int y, bool doubleClick);
  void HandOnToNativeScrollBar(int x, int y);
  void Scroll(WPARAM wParam);

  HWND hwnd_ = nullptr;
  HWND scrollBar_ = nullptr;
  ui::Subclass hook_;          // the list's messages come to Message first
  ui::Subclass scrollBarTag_;  // the own scroll bar names its list, for the parent's messages
  HFONT font_ = nullptr;
  ui::Dpi dpi_;
  int itemHeight_ = 16;
  int avgCharWidth_ = 6;
  std::string measuring_;  // the shown text of the item being added, for WM_MEASUREITEM
  std::unique_ptr<TKXListBox> model_;
};

}  // namespace listctrls::win32
