#include "ui/Subclass.h"

#include "platform/CallbackErrors.h"

namespace ui {
namespace {

const char* const kProperty = "ui.Subclass";

// The messages by which a control keeps its own state: the class sees them even when the
// handler failed.
bool KeepsControlState(UINT message) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
    case WM_ENABLE:
    case WM_SHOWWINDOW:
    case WM_SIZE:
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED:
    case WM_DESTROY:
    case WM_NCDESTROY:
      return true;
    default:
      return false;
  }
}

}  // namespace

Subclass* Subclass::Find(HWND control) {
  return control == nullptr ? nullptr : static_cast<Subclass*>(GetPropA(control, kProperty));
}

void Subclass::AttachAs(HWND control, void* owner, const void* type, Handler handler,
                        LRESULT failedAnswer) {
  Detach();
  if (control == nullptr) return;
  control_ = control;
  owner_ = owner;
  type_ = type;
  handler_ = std::move(handler);
  failedAnswer_ = failedAnswer;
  SetPropA(control, kProperty, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass::Procedure)));
}

void Subclass::Detach() {
  if (control_ == nullptr) return;
  if (IsWindow(control_) && Find(control_) == this) {
    RemovePropA(control_, kProperty);
    SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  }
  control_ = nullptr;
  owner_ = nullptr;
  type_ = nullptr;
  handler_ = nullptr;
}

LRESULT Subclass::CallOriginal(UINT message, WPARAM wParam, LPARAM lParam) const {
  const LRESULT answer = CallWindowProcA(original_, control_, message, wParam, lParam);
  if (current_ != nullptr && current_->message == message && !current_->handedOn) {
    current_->handedOn = true;
    current_->answer = answer;
  }
  return answer;
}

LRESULT CALLBACK Subclass::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Subclass* self = Find(window);
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  LRESULT result = 0;
  if (!self->handler_) {
    result = self->CallOriginal(message, wParam, lParam);
  } else {
    Dispatch at{message};
    at.outer = std::exchange(self->current_, &at);
    bool handled = false;
    platform::GuardCallback([&] {
      result = self->handler_(message, wParam, lParam);
      handled = true;
    });
    self->current_ = at.outer;
    if (!handled) {
      if (at.handedOn)
        result = at.answer;
      else if (KeepsControlState(message))
        result = self->CallOriginal(message, wParam, lParam);
      else
        result = self->failedAnswer_;
    }
  }
  // The control is gone: nothing may call this object for it any more.
  if (message == WM_NCDESTROY && Find(window) == self) self->Detach();
  return result;
}

}  // namespace ui
