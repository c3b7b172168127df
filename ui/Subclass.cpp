#include "ui/Subclass.h"

namespace ui {
namespace {

const char* const kProperty = "ui.Subclass";

}  // namespace

Subclass* Subclass::Find(HWND control) {
  return control == nullptr ? nullptr : static_cast<Subclass*>(GetPropA(control, kProperty));
}

void Subclass::AttachAs(HWND control, void* owner, const void* type, Handler handler) {
  Detach();
  if (control == nullptr) return;
  control_ = control;
  owner_ = owner;
  type_ = type;
  handler_ = std::move(handler);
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

LRESULT CALLBACK Subclass::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Subclass* self = Find(window);
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  const LRESULT result = self->handler_ ? self->handler_(message, wParam, lParam)
                                        : self->CallOriginal(message, wParam, lParam);
  // The control is gone: nothing may call this object for it any more.
  if (message == WM_NCDESTROY && Find(window) == self) self->Detach();
  return result;
}

}  // namespace ui
