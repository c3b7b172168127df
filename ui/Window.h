#pragma once
// A thin base for our own window classes: the window procedure finds its object from
// WM_NCCREATE on, and no exception ever leaves it.

#include <windows.h>

#include <string>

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

// A top-level window that can be shown modeless or modal.
//
// Every form destroys its window in its own destructor (Destroy()), while its members are
// still there: destroying a window sends messages (focus moves, notices of the children that
// go) that would otherwise reach the form's handler with its members half torn down. A form
// that forgets stops at the check in ~Form, in every test that closes it.
class Form : public Window {
 public:
  ~Form() override;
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

 private:
  int modalResult_ = 0;
  bool inModal_ = false;
};

// The result values a modal form ends with.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = IDOK;
inline constexpr int mrCancel = IDCANCEL;
inline constexpr int mrYes = IDYES;
inline constexpr int mrNo = IDNO;

}  // namespace ui
