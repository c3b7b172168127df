#pragma once
// Port: the top-level windows of the desktop as the shell-guarding code sees them. Windows are
// plain ids (0 is none); messages are the system's numbers, so portable code can post them.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

using WindowId = std::uintptr_t;

// Message and system-command numbers the portable code posts.
inline constexpr uint32_t kWmClose = 0x0010;
inline constexpr uint32_t kWmSysCommand = 0x0112;
inline constexpr uintptr_t kScClose = 0xF060;
inline constexpr uintptr_t kScRestore = 0xF120;
inline constexpr uintptr_t kScScreenSave = 0xF140;

// The longest title the walk reads (its buffer holds 80 characters with the terminator).
inline constexpr std::size_t kMaxTitle = 79;

class Desktop {
 public:
  virtual ~Desktop() = default;

  // The first top-level window of the class and title; a null pointer matches any.
  virtual WindowId FindTopLevel(const char* className, const char* title) = 0;
  // The first child of parent (0: none found) of the class.
  virtual WindowId FindChild(WindowId parent, const char* className) = 0;
  // How many top-level windows the desktop has, visible or not.
  virtual int CountTopLevel() = 0;
  // The top-level window at the top of the z-order, 0 when there is none.
  virtual WindowId TopWindow() = 0;
  // The next window below in the z-order, 0 at the bottom.
  virtual WindowId NextBelow(WindowId window) = 0;
  virtual bool IsVisible(WindowId window) = 0;
  // The title, at most maxChars characters of it.
  virtual std::string Title(WindowId window, std::size_t maxChars = kMaxTitle) = 0;

  virtual void Post(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  virtual intptr_t Send(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  void PostSysCommand(WindowId window, uintptr_t command) {
    Post(window, kWmSysCommand, command, 0);
  }

  virtual WindowId Foreground() = 0;
  virtual void SetForeground(WindowId window) = 0;

  virtual void Enable(WindowId window, bool enabled) = 0;
  virtual void Show(WindowId window, bool shown) = 0;
  // Makes window a child of parent, or a top-level window when parent is 0.
  virtual void SetParent(WindowId window, WindowId parent) = 0;

  // The window's class name; empty when there is no such window.
  virtual std::string ClassName(WindowId window) = 0;
  // Whether the window exists and has no parent.
  virtual bool IsTopLevel(WindowId window) = 0;
  virtual bool IsMinimized(WindowId window) = 0;
  // The file name (no folder) of the program that owns the window; empty when it cannot be told.
  virtual std::string ExecutableName(WindowId window) = 0;
  // Brings a minimised window back to its former size and place.
  virtual void Restore(WindowId window) = 0;

  // The number of a message registered by name: every program that registers the same name
  // gets the same number. 0 when it could not be registered.
  virtual uint32_t RegisterMessage(const std::string& name) = 0;
  // The name of a global atom, at most maxChars characters of it; nothing when there is no
  // such atom.
  virtual std::optional<std::string> GlobalAtomName(uint16_t atom, std::size_t maxChars) = 0;
};

}  // namespace platform
