#pragma once
// Edits, memos, labels and list boxes of our windows, and reading their text so that secrets
// typed into them leave no copy behind.

#include <windows.h>

#include <string>
#include <vector>

#include "base/Secret.h"

namespace ui {

struct EditOptions {
  bool password = false;   // shown as '*'
  bool upperCase = false;  // letters turn upper case as they are typed
  bool readOnly = false;
  bool multiline = false;  // a memo, with a vertical scroll bar
};

HWND CreateEdit(HWND parent, int id, int x, int y, int width, int height, EditOptions options);
HWND CreateLabel(HWND parent, const std::string& text, int x, int y, int width, int height,
                 bool bold = false, int id = -1);
// The width in pixels of the control's own text in the control's font.
int TextWidth(HWND control);

// The control's text.
std::string ControlText(HWND control);
// The text of a field that holds a code, in a holder that wipes it; the buffer it is read
// through is wiped too.
base::SecretText ControlSecret(HWND control);
// Overwrites the control's text in place, then empties it: for fields that held a code.
void WipeControlText(HWND control);

void SetMemoLines(HWND memo, const std::vector<std::string>& lines);

HWND CreateListBox(HWND parent, int id, int x, int y, int width, int height);
// Replaces the items; each remembers its place in items, whatever order the list shows.
void SetListItems(HWND list, const std::vector<std::string>& items);
// The place in items of the selected item, -1 without a selection.
int SelectedListItem(HWND list);

}  // namespace ui
