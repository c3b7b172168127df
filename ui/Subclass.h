#pragma once
// Ties a C++ object to a control of a system class (an EDIT, a LISTBOX, a SCROLLBAR): the
// control's messages reach the object's handler first, which hands on what it leaves to the
// class's own procedure. Windows of our own classes use ui::Window instead.
//
// No exception leaves the handler: one that escapes is reported (the standard error box) and
// ends that handler, as for every handler of this system. The message then answers what the
// class answered if the handler had handed it on already, and otherwise the failure answer
// given at Attach, without the class seeing it: a key or click whose handling failed half-way
// must not be handled a second time by the class. Only the messages by which a control keeps
// its own state (focus, capture, size, its end) still reach the class, so that a failed handler
// never leaves the control believing it has the focus or holding memory past its end.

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
  // carries the owner, for OwnerOf. failedAnswer is what a message answers when its handler
  // failed before it handed the message on.
  template <class Owner>
  void Attach(HWND control, Owner* owner, Handler handler = nullptr, LRESULT failedAnswer = 0) {
    AttachAs(control, owner, TypeTag<Owner>(), std::move(handler), failedAnswer);
  }
  // Gives the control its own procedure back; done by itself when the control is destroyed.
  void Detach();

  HWND Handle() const { return control_; }
  // The class's own handling of a message; for the message being handled, it is noted as
  // handed on.
  LRESULT CallOriginal(UINT message, WPARAM wParam, LPARAM lParam) const;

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
  void AttachAs(HWND control, void* owner, const void* type, Handler handler, LRESULT failedAnswer);
  // The message a handler is at, innermost first.
  struct Dispatch {
    UINT message;
    bool handedOn = false;
    LRESULT answer = 0;
    Dispatch* outer = nullptr;
  };
  static Subclass* Find(HWND control);
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND control_ = nullptr;
  WNDPROC original_ = nullptr;
  void* owner_ = nullptr;
  const void* type_ = nullptr;
  Handler handler_;
  LRESULT failedAnswer_ = 0;
  Dispatch* current_ = nullptr;
};

}  // namespace ui
