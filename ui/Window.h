#pragma once
// A thin base for our own window classes: the window procedure finds its object from
// WM_NCCREATE on, and no exception ever leaves it.

#include <windows.h>

#include <string>
#include <type_traits>
#include <utility>

#include "platform/CallbackErrors.h"

namespace ui {

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return handle_; }
  bool Alive() const { return handle_ != nullptr && IsWindow(handle_); }
  void Destroy();

  std::string Text() const;
  void SetText(const std::string& text);

  // How a window is created.
  struct Params {
    const char* className;
    std::string title;
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = 0;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    HWND parent = nullptr;
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    HICON icon = nullptr;
    UINT classStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  };

 protected:
  // Registers the class once per process and creates the window; false when either fails.
  bool Create(const Params& params);

  // Messages of the window; the default passes them on to the system.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Called after WM_NCDESTROY; the handle is already gone.
  virtual void Destroyed() {}

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND handle_ = nullptr;
};

template <class F>
class Made;

// A top-level window that can be shown modeless or modal.
//
// A form's window must go while the form is still whole: destroying a window sends messages
// (WM_DESTROY, focus moves, notices of the children that go) that belong to the form's own
// handler and read its members. ~Window comes too late for that, so a form is only ever made
// as ui::Made<TheForm>, whose destructor destroys the window before the form's destructor
// runs. Every class derived from Form stays abstract until Made completes it, so a form made
// any other way does not compile.
//
// Two rules hold for every form. A close asked for while one of the form's handlers runs (a
// handler that closes its own window, or the close box clicked while a handler waits for
// something) waits until that handler is done, so the window and what the handler uses stay
// until then. And the program's main form (Application's main window) ends the program when
// its window goes.
class Form : public Window {
 public:
  void Show();
  void Hide();
  void Close();  // as the close box: WM_CLOSE
  // Disables the other windows of the thread and runs a message loop until ModalResult is set
  // or the window is closed; returns the result (Cancel when closed).
  int ShowModal();
  int ModalResultValue() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Runs one of the form's handlers: an exception ends only it and is reported, and a close
  // asked for meanwhile is carried out once the outermost handler is done.
  template <class Handler>
  void RunHandler(Handler&& handler) {
    ++running_;
    platform::GuardCallback(std::forward<Handler>(handler));
    --running_;
    if (running_ == 0 && closePending_ && Handle() != nullptr) {
      closePending_ = false;
      PostMessageA(Handle(), WM_CLOSE, 0, 0);
    }
  }

 private:
  template <class F>
  friend class Made;
  // A type only Made can name, so no form can complete itself by overriding Completed.
  struct MadeOnly {};
  virtual void Completed(MadeOnly) = 0;

  int modalResult_ = 0;
  bool inModal_ = false;
  int running_ = 0;
  bool closePending_ = false;
};

// A form as it is made: on the stack, as a member, or by std::make_unique<ui::Made<TheForm>>.
// It takes the form's own constructors.
template <class F>
class Made final : public F {
  static_assert(std::is_base_of_v<Form, F>, "only forms are made");

 public:
  using F::F;
  ~Made() override { this->Destroy(); }

 private:
  void Completed(Form::MadeOnly) override {}
};

// The result values a modal form ends with.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = IDOK;
inline constexpr int mrCancel = IDCANCEL;
inline constexpr int mrYes = IDYES;
inline constexpr int mrNo = IDNO;

}  // namespace ui
