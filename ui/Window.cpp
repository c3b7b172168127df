#include "ui/Window.h"

#include <set>
#include <vector>

#include "platform/CallbackErrors.h"
#include "ui/Application.h"

namespace ui {
namespace {

struct ThreadWalk {
  HWND self;
  std::vector<HWND> disabled;
};

BOOL CALLBACK CollectEnabled(HWND window, LPARAM param) {
  auto* walk = reinterpret_cast<ThreadWalk*>(param);
  if (window != walk->self && IsWindowVisible(window) && IsWindowEnabled(window))
    walk->disabled.push_back(window);
  return TRUE;
}

}  // namespace

Window::~Window() {
  Destroy();
}

void Window::Destroy() {
  if (handle_ != nullptr && IsWindow(handle_)) {
    const HWND h = handle_;
    DestroyWindow(h);
  }
  handle_ = nullptr;
}

std::string Window::Text() const {
  if (handle_ == nullptr) return std::string();
  const int length = GetWindowTextLengthA(handle_);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(handle_, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

void Window::SetText(const std::string& text) {
  if (handle_ != nullptr) SetWindowTextA(handle_, text.c_str());
}

bool Window::Create(const Params& p) {
  static std::set<std::string> registered;
  const HINSTANCE module = Application::Instance().Module();
  if (registered.count(p.className) == 0) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = p.classStyle;
    wc.lpfnWndProc = &Window::Procedure;
    wc.hInstance = module;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = p.background;
    wc.hIcon = p.icon;
    wc.lpszClassName = p.className;
    if (RegisterClassExA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered.insert(p.className);
  }
  const HWND h = CreateWindowExA(p.exStyle, p.className, p.title.c_str(), p.style, p.x, p.y,
                                 p.width, p.height, p.parent, nullptr, module, this);
  return h != nullptr;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    self = static_cast<Window*>(create->lpCreateParams);
    self->handle_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  }
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);

  LRESULT result = 0;
  bool handled = false;
  platform::GuardCallback([&] {
    result = self->HandleMessage(message, wParam, lParam);
    handled = true;
  });
  if (!handled) result = DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    self->Destroyed();
  }
  return result;
}

void Form::Show() {
  if (Handle() == nullptr) return;
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
}

void Form::Hide() {
  if (Handle() != nullptr) ShowWindow(Handle(), SW_HIDE);
}

void Form::Close() {
  if (Handle() != nullptr) SendMessageA(Handle(), WM_CLOSE, 0, 0);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      if (inModal_) {
        // A modal form is hidden, not destroyed, so the caller can still read its fields.
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        return 0;
      }
      if (running_ > 0) {
        closePending_ = true;
        return 0;
      }
      DestroyWindow(Handle());
      return 0;
    case WM_DESTROY:
      if (Handle() == Application::Instance().MainWindow()) PostQuitMessage(0);
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

int Form::ShowModal() {
  if (Handle() == nullptr) return mrCancel;
  // Disable the other enabled top-level windows of this thread while the form is up.
  ThreadWalk walk{Handle(), {}};
  EnumThreadWindows(GetCurrentThreadId(), &CollectEnabled, reinterpret_cast<LPARAM>(&walk));
  std::vector<HWND>& disabled = walk.disabled;
  for (HWND w : disabled) EnableWindow(w, FALSE);

  modalResult_ = mrNone;
  inModal_ = true;
  Show();
  Application& app = Application::Instance();
  MSG message;
  while (modalResult_ == mrNone && Alive()) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // Hand the quit message back to the main loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      if (modalResult_ == mrNone) modalResult_ = mrCancel;
      break;
    }
    app.Dispatch(message);
  }
  inModal_ = false;
  for (HWND w : disabled) {
    if (IsWindow(w)) EnableWindow(w, TRUE);
  }
  Hide();
  return modalResult_ == mrNone ? mrCancel : modalResult_;
}

}  // namespace ui
