#pragma once
// What a screen reader hears of a combo box: one combo box named by the label before it, with
// the edit's text as its value and the list as its one child, rather than an unnamed window
// holding an edit, a button and a panel. The combo box and its edit both answer WM_GETOBJECT
// with it, so the focus in the edit announces the combo box.

#include <windows.h>

#include <string>

namespace listctrls::win32 {

struct ComboParts {
  HWND combo;
  HWND edit;
  HWND list;
  HWND panel;  // null in simple style
};

// The label that names the combo box: the nearest static text before it among its siblings,
// without its mnemonic mark; empty when there is none.
std::string ComboLabel(HWND combo);

// Answers WM_GETOBJECT (wParam, lParam) for the combo box; 0 for the objects it does not give.
LRESULT AnswerComboObject(const ComboParts& parts, WPARAM wParam, LPARAM lParam);

}  // namespace listctrls::win32
