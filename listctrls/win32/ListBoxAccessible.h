#pragma once
// What a screen reader hears of a list box: a list named by its label (in a combo box, the
// combo box's), with one item per row named by the text the row shows. The system's own list
// object falls short here: it reads the rows with LB_GETTEXT, which answers the whole server
// line, it knows neither the check boxes nor the hidden synonyms, and it takes the native
// caret for the focus, while the keys move the list's own focus item.

#include <windows.h>

namespace listctrls::win32 {

// Answers WM_GETOBJECT (wParam, lParam) for the list box `list`; 0 for the objects it does not
// give. `namedBy` is the window whose label names the list (the list itself, or its combo box).
LRESULT AnswerListObject(HWND list, HWND namedBy, WPARAM wParam, LPARAM lParam);

}  // namespace listctrls::win32
