#pragma once
// Ownership of the system's handles by type: a holder frees its handle when it goes or takes
// another, so no destructor has to remember to.

#include <windows.h>

#include <utility>

namespace ui {

template <class Handle, auto Free>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { Reset(); }
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Frees the handle held and keeps the new one.
  void Reset(Handle handle = nullptr) {
    if (handle_ != nullptr && handle_ != handle) Free(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

using OwnedFont = Owned<HFONT, &DeleteObject>;
using OwnedBrush = Owned<HBRUSH, &DeleteObject>;
using OwnedBitmap = Owned<HBITMAP, &DeleteObject>;
using OwnedHook = Owned<HHOOK, &UnhookWindowsHookEx>;
using OwnedMemoryDC = Owned<HDC, &DeleteDC>;

}  // namespace ui
