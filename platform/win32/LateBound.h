#pragma once
// A function of a system library that a program calls only now and then: the progress bar's
// class, the font dialog, the answers to a screen reader. Linked as usual, its library and every
// library that one needs would be loaded at each start, before the first window shows (under
// Wine the common controls alone take about 40 ms). Bound late, the library is loaded the first
// time the function is called, and stays loaded.
//
// For example:
//   static LateBound<decltype(&ChooseFontA)> choose("comdlg32.dll", "ChooseFontA");
//   if (choose && choose.get()(&cf)) ...
//
// Used from the window thread only.
#include <windows.h>

namespace platform::win32 {

template <typename Function>
class LateBound {
 public:
  LateBound(const char* library, const char* name) : library_(library), name_(name) {}

  // The function, or nullptr when its library or the function in it is missing; the caller
  // takes that as the call failing.
  Function get() {
    if (!looked_) {
      looked_ = true;
      if (const HMODULE module = LoadLibraryA(library_)) {
        // A procedure's address is a function's: the cast goes through void* as both may.
        void* address = reinterpret_cast<void*>(GetProcAddress(module, name_));
        function_ = reinterpret_cast<Function>(address);
      }
    }
    return function_;
  }
  explicit operator bool() { return get() != nullptr; }

 private:
  const char* library_;
  const char* name_;
  bool looked_ = false;
  Function function_ = nullptr;
};

}  // namespace platform::win32
