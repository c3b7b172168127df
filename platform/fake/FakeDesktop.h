#pragma once
// An in-memory desktop: windows in z-order (top first), and a log of every message posted or
// sent, so that tests can see what the code did to which window.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Desktop.h"

namespace platform::fake {

class FakeDesktop : public Desktop {
 public:
  struct Window {
    WindowId id = 0;
    std::string className;
    std::string title;
    bool visible = true;
    bool enabled = true;
    WindowId parent = 0;
    bool minimized = false;
    std::string executable;  // the owning program's file name
  };
  struct Message {
    WindowId window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool sent;
    bool operator==(const Message&) const = default;
  };

  // Adds a window at the top of the z-order (or under parent) and returns its id.
  WindowId Add(std::string className, std::string title, bool visible = true, WindowId parent = 0);
  // Adds a top-level window at the bottom of the z-order.
  WindowId AddAtBottom(std::string className, std::string title, bool visible = true);
  void Remove(WindowId window);
  Window* Find(WindowId window);
  bool Exists(WindowId window) { return Find(window) != nullptr; }

  // Messages posted or sent to one window, or all of them.
  std::vector<Message> MessagesTo(WindowId window) const;
  std::vector<Message> messages;
  // Called for each message after it is logged (a test may close the window, for instance).
  std::function<void(const Message&)> onMessage;
  int foregroundChanges = 0;

  WindowId FindTopLevel(const char* className, const char* title) override;
  WindowId FindChild(WindowId parent, const char* className) override;
  int CountTopLevel() override;
  WindowId TopWindow() override;
  WindowId NextBelow(WindowId window) override;
  bool IsVisible(WindowId window) override;
  std::string Title(WindowId window, std::size_t maxChars) override;
  void Post(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t Send(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  WindowId Foreground() override { return foreground_; }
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

  // Adds a global atom with this name and returns it.
  uint16_t AddAtom(std::string name);
  std::map<std::string, uint32_t> registered;  // message names and their numbers
  int restores = 0;

 private:
  std::vector<Window> windows_;  // z-order, top first; children mixed in, told by parent
  WindowId next_ = 0x100;
  WindowId foreground_ = 0;
  std::map<uint16_t, std::string> atoms_;
  uint16_t nextAtom_ = 0xC000;
};

}  // namespace platform::fake
