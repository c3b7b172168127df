#pragma once
// Ownership of the system's handles by type: a holder frees its handle when it goes or takes
// another, so no destructor has to remember to. Every handle a program of this system creates
// and must give back is held in one of these.

#include <windows.h>

#include <utility>

namespace platform::win32 {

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
  // Gives the handle up without freeing it.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_ = nullptr;
};

// Kernel objects whose creation gives null on failure (events, threads, processes, mutual
// exclusions, mappings). A file opened with CreateFile gives INVALID_HANDLE_VALUE instead, and
// is turned into null before it is held.
using OwnedHandle = Owned<HANDLE, &CloseHandle>;
using OwnedModule = Owned<HMODULE, &FreeLibrary>;
using OwnedMenu = Owned<HMENU, &DestroyMenu>;
using OwnedHook = Owned<HHOOK, &UnhookWindowsHookEx>;
using OwnedFont = Owned<HFONT, &DeleteObject>;
using OwnedBrush = Owned<HBRUSH, &DeleteObject>;
using OwnedPen = Owned<HPEN, &DeleteObject>;
using OwnedBitmap = Owned<HBITMAP, &DeleteObject>;
using OwnedMemoryDC = Owned<HDC, &DeleteDC>;

}  // namespace platform::win32
