#pragma once
// Ties a C++ object to a control of a system class (an EDIT, a LISTBOX, a SCROLLBAR): the
// control's messages reach the object's handler first, which hands on what it leaves to the
// class's own procedure. Windows of our own classes use ui::Window instead.

#include <windows.h>

#include <functional>
#include <utility>

namespace ui {

class Subclass {
 public:
  using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

  Subclass() = default;
  ~Subclass() { Detach(); }
  Subclass(const Subclass&) = delete;
  Subclass& operator=(const Subclass&) = delete;

  // Puts the handler in front of the control's procedure. Without a handler the control only
  // carries the owner, for OwnerOf.
  template <class Owner>
  void Attach(HWND control, Owner* owner, Handler handler = nullptr) {
    AttachAs(control, owner, TypeTag<Owner>(), std::move(handler));
  }
  // Gives the control its own procedure back; done by itself when the control is destroyed.
  void Detach();

  HWND Handle() const { return control_; }
  // The class's own handling of a message.
  LRESULT CallOriginal(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CallWindowProcA(original_, control_, message, wParam, lParam);
  }

  // The owner of that type attached to a control; nullptr for a control no Subclass holds or
  // one another kind of object holds.
  template <class Owner>
  static Owner* OwnerOf(HWND control) {
    const Subclass* held = Find(control);
    return held != nullptr && held->type_ == TypeTag<Owner>() ? static_cast<Owner*>(held->owner_)
                                                              : nullptr;
  }

 private:
  template <class Owner>
  static const void* TypeTag() {
    static const char tag = 0;
    return &tag;
  }
  void AttachAs(HWND control, void* owner, const void* type, Handler handler);
  static Subclass* Find(HWND control);
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND control_ = nullptr;
  WNDPROC original_ = nullptr;
  void* owner_ = nullptr;
  const void* type_ = nullptr;
  Handler handler_;
};

}  // namespace ui
