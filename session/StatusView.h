#pragma once
// The progress window "Processing..." as its users see it: a text and a bar.

#include <memory>
#include <string>

namespace session {

class StatusView {
 public:
  virtual ~StatusView() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetBarVisible(bool visible) = 0;
  virtual void SetBarRange(int minimum, int maximum, int step) = 0;
  virtual void SetBarPosition(int position) = 0;
  virtual void Show() = 0;
  virtual void BringToFront() = 0;
  // Paints the window now, before the caller goes on with work that handles no messages.
  virtual void Repaint() = 0;
};

// Creates the progress window owned by the main window; destroying the view frees it.
class StatusWindows {
 public:
  virtual ~StatusWindows() = default;
  virtual std::unique_ptr<StatusView> CreateStatus(bool stayOnTop) = 0;
};

}  // namespace session
