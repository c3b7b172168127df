#pragma once
// The one item tip of the application, shared by every list box: a disabled top-most pop-up
// that lies over an item and shows its whole text. A keyboard hook on the user-interface
// thread hides it on every key press. Also the list controls' shared helpers: font measures,
// the check-box picture cache and the platform version flag.

#include <windows.h>

#include <memory>

#include "platform/win32/Handles.h"
#include "ui/Window.h"

namespace listctrls::win32 {

class TKXListBoxWnd;

class TItemTip {
 public:
  // Every list box takes a reference when it is made and gives it back when it goes; the first
  // creates the tip and its hook, the last frees them.
  static TItemTip* Acquire();
  static void Release();
  static TItemTip* Instance();  // nullptr when no list box exists
  static bool HookInstalled();

  void ShowFor(TKXListBoxWnd* list, int index, POINT screen, bool captureMouse);
  void UpdateAndShow(bool captureMouse);
  void Hide();
  bool Showing() const { return showing_; }
  TKXListBoxWnd* List() const { return list_; }
  int Index() const { return index_; }
  HWND Handle() const { return handle_; }
  void ListGone(TKXListBoxWnd* list);

 private:
  class TipWindow;
  friend std::default_delete<TItemTip>;
  TItemTip();
  ~TItemTip();
  static LRESULT CALLBACK KeyHook(int code, WPARAM wParam, LPARAM lParam);
  void Paint(HWND window);

  std::unique_ptr<TipWindow> window_;
  HWND handle_ = nullptr;
  platform::win32::OwnedHook hook_;
  bool showing_ = false;
  TKXListBoxWnd* list_ = nullptr;
  int index_ = -1;
  int x_ = 0, y_ = 0;
  bool selected_ = false;
};

int AverageCharWidth(HFONT font);
int FontTextHeight(HFONT font);
// The picture of a check box in a state (0 unchecked, 1 checked, 2 grayed), raised or flat:
// "KXCB_UNCHECKED", "KXCB_CHECKED", "KXCB_GRAYED" and "KXLB_FLAT_UNCHECKED", "KXLB_FLAT_CHECKED",
// "KXLB_FLAT_GRAYED" from the program's resources (listctrls/res). nullptr for another state.
HBITMAP CheckBitmap(bool flat, int state);
bool IsWindows4();

}  // namespace listctrls::win32
