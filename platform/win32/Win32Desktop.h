#pragma once
// The desktop port over the system's window functions (the single-byte "A" forms).

#include "platform/Desktop.h"

namespace platform::win32 {

class Win32Desktop : public Desktop {
 public:
  WindowId FindTopLevel(const char* className, const char* title) override;
  WindowId FindChild(WindowId parent, const char* className) override;
  int CountTopLevel() override;
  WindowId TopWindow() override;
  WindowId NextBelow(WindowId window) override;
  bool IsVisible(WindowId window) override;
  std::string Title(WindowId window, std::size_t maxChars) override;
  void Post(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t Send(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  WindowId Foreground() override;
  void SetForeground(WindowId window) override;
  void Enable(WindowId window, bool enabled) override;
  void Show(WindowId window, bool shown) override;
  void SetParent(WindowId window, WindowId parent) override;
  std::string ClassName(WindowId window) override;
  bool IsTopLevel(WindowId window) override;
  bool IsMinimized(WindowId window) override;
  std::string ExecutableName(WindowId window) override;
  void Restore(WindowId window) override;
  uint32_t RegisterMessage(const std::string& name) override;
  std::optional<std::string> GlobalAtomName(uint16_t atom, std::size_t maxChars) override;
};

}  // namespace platform::win32
