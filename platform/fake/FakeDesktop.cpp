#include "platform/fake/FakeDesktop.h"

#include <algorithm>

namespace platform::fake {

WindowId FakeDesktop::Add(std::string className, std::string title, bool visible, WindowId parent) {
  Window w;
  w.id = next_++;
  w.className = std::move(className);
  w.title = std::move(title);
  w.visible = visible;
  w.parent = parent;
  windows_.insert(windows_.begin(), w);
  return w.id;
}

WindowId FakeDesktop::AddAtBottom(std::string className, std::string title, bool visible) {
  Window w;
  w.id = next_++;
  w.className = std::move(className);
  w.title = std::move(title);
  w.visible = visible;
  windows_.push_back(w);
  return w.id;
}

void FakeDesktop::Remove(WindowId window) {
  std::erase_if(windows_, [window](const Window& w) { return w.id == window; });
  if (foreground_ == window) foreground_ = 0;
}

FakeDesktop::Window* FakeDesktop::Find(WindowId window) {
  for (Window& w : windows_)
    if (w.id == window) return &w;
  return nullptr;
}

std::vector<FakeDesktop::Message> FakeDesktop::MessagesTo(WindowId window) const {
  std::vector<Message> out;
  for (const Message& m : messages)
    if (m.window == window) out.push_back(m);
  return out;
}

WindowId FakeDesktop::FindTopLevel(const char* className, const char* title) {
  for (const Window& w : windows_) {
    if (w.parent != 0) continue;
    if (className != nullptr && w.className != className) continue;
    if (title != nullptr && w.title != title) continue;
    return w.id;
  }
  return 0;
}

WindowId FakeDesktop::FindChild(WindowId parent, const char* className) {
  if (parent == 0) return 0;
  for (const Window& w : windows_)
    if (w.parent == parent && (className == nullptr || w.className == className)) return w.id;
  return 0;
}

int FakeDesktop::CountTopLevel() {
  return static_cast<int>(std::count_if(windows_.begin(), windows_.end(),
                                        [](const Window& w) { return w.parent == 0; }));
}

WindowId FakeDesktop::TopWindow() {
  for (const Window& w : windows_)
    if (w.parent == 0) return w.id;
  return 0;
}

WindowId FakeDesktop::NextBelow(WindowId window) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [window](const Window& w) { return w.id == window; });
  if (it == windows_.end()) return 0;
  const WindowId parent = it->parent;
  for (++it; it != windows_.end(); ++it)
    if (it->parent == parent) return it->id;
  return 0;
}

bool FakeDesktop::IsVisible(WindowId window) {
  const Window* w = Find(window);
  return w != nullptr && w->visible;
}

std::string FakeDesktop::Title(WindowId window, std::size_t maxChars) {
  const Window* w = Find(window);
  if (w == nullptr) return std::string();
  return w->title.substr(0, maxChars);
}

void FakeDesktop::Post(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  messages.push_back({window, message, wParam, lParam, false});
  if (onMessage) onMessage(messages.back());
}

intptr_t FakeDesktop::Send(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  messages.push_back({window, message, wParam, lParam, true});
  if (onMessage) onMessage(messages.back());
  return 0;
}

void FakeDesktop::SetForeground(WindowId window) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [window](const Window& w) { return w.id == window; });
  if (it == windows_.end()) return;
  std::rotate(windows_.begin(), it, it + 1);
  foreground_ = window;
  ++foregroundChanges;
}

void FakeDesktop::Enable(WindowId window, bool enabled) {
  if (Window* w = Find(window)) w->enabled = enabled;
}

void FakeDesktop::Show(WindowId window, bool shown) {
  if (Window* w = Find(window)) w->visible = shown;
}

void FakeDesktop::SetParent(WindowId window, WindowId parent) {
  if (Window* w = Find(window)) w->parent = parent;
}

std::string FakeDesktop::ClassName(WindowId window) {
  const Window* w = Find(window);
  return w == nullptr ? std::string() : w->className;
}

bool FakeDesktop::IsTopLevel(WindowId window) {
  const Window* w = Find(window);
  return w != nullptr && w->parent == 0;
}

bool FakeDesktop::IsMinimized(WindowId window) {
  const Window* w = Find(window);
  return w != nullptr && w->minimized;
}

std::string FakeDesktop::ExecutableName(WindowId window) {
  const Window* w = Find(window);
  return w != nullptr ? w->executable : std::string();
}

void FakeDesktop::Restore(WindowId window) {
  if (Window* w = Find(window)) {
    w->minimized = false;
    ++restores;
  }
}

uint32_t FakeDesktop::RegisterMessage(const std::string& name) {
  auto [it, added] = registered.try_emplace(name, 0);
  if (added) it->second = 0xC000 + static_cast<uint32_t>(registered.size());
  return it->second;
}

uint16_t FakeDesktop::AddAtom(std::string name) {
  atoms_[nextAtom_] = std::move(name);
  return nextAtom_++;
}

std::optional<std::string> FakeDesktop::GlobalAtomName(uint16_t atom, std::size_t maxChars) {
  auto it = atoms_.find(atom);
  if (it == atoms_.end()) return std::nullopt;
  return it->second.substr(0, maxChars);
}

}  // namespace platform::fake
