#pragma once
// Reads a window as the program laid it out: each control's rectangle, text and font. It finds
// the texts that do not fit their controls (the measured extent of the text in the control's
// font is larger than its client area), the controls that overlap a sibling where the design
// does not nest one in the other, and a window that does not fit the screen.

#include <windows.h>

#include <string>
#include <vector>

namespace layout {

struct Report {
  std::string window;
  int texts = 0;                 // controls with a text, or with a line to show
  std::vector<std::string> cut;  // the texts that do not fit, with what they needed
  std::vector<std::string> overlaps;
  std::vector<std::string> outside;  // the window off the screen
  bool Clean() const { return cut.empty() && overlaps.empty() && outside.empty(); }
  // One line for the figures: "<window> texts=<n> fit=<n> cut=<n> overlaps=<n> outside=<n>".
  std::string Summary() const;
  // Every problem, one a line.
  std::string Details() const;
};

// Reads the window now, before the window manager has had a say: call it before the thread
// handles messages after the window was made or changed.
Report Probe(const std::string& name, HWND window);

}  // namespace layout
