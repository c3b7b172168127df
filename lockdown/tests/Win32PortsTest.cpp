// The real desktop and hook-library ports on windows of this test.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "lockdown/win32/Win32HookLibrary.h"
#include "platform/win32/Win32Desktop.h"

namespace {

using platform::WindowId;

WindowId Id(HWND w) {
  return reinterpret_cast<WindowId>(w);
}

class Win32Ports : public ::testing::Test {
 protected:
  HWND Make(const char* className, const std::string& title, bool visible, HWND parent = nullptr) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    const DWORD style = (parent != nullptr ? WS_CHILD : WS_POPUP) | (visible ? WS_VISIBLE : 0);
    HWND w = CreateWindowExA(0, className, title.c_str(), style, 10, 10, 50, 50, parent, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    if (parent == nullptr) made.push_back(w);
    return w;
  }
  void TearDown() override {
    for (HWND w : made) DestroyWindow(w);
  }
  platform::win32::Win32Desktop desktop;
  std::vector<HWND> made;
};

TEST_F(Win32Ports, FindsWalksAndReadsTopLevelWindows) {
  const HWND lower = Make("QmPortsLower", "lower window", true);
  const std::string longTitle(120, 'T');
  const HWND upper = Make("QmPortsUpper", longTitle, false);
  const HWND child = Make("QmPortsChild", "child", true, lower);
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(lower, upper, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  EXPECT_EQ(desktop.FindTopLevel("QmPortsLower", nullptr), Id(lower));
  EXPECT_EQ(desktop.FindTopLevel(nullptr, "lower window"), Id(lower));
  EXPECT_EQ(desktop.FindTopLevel("QmPortsLower", "other"), 0u);
  EXPECT_EQ(desktop.FindChild(Id(lower), "QmPortsChild"), Id(child));
  EXPECT_EQ(desktop.FindChild(0, "QmPortsChild"), 0u);
  EXPECT_EQ(desktop.NextBelow(Id(upper)), Id(lower));
  EXPECT_GE(desktop.CountTopLevel(), 2);
  EXPECT_TRUE(desktop.IsVisible(Id(lower)));
  EXPECT_FALSE(desktop.IsVisible(Id(upper)));
  EXPECT_EQ(desktop.Title(Id(upper), platform::kMaxTitle), longTitle.substr(0, 79));
  EXPECT_EQ(desktop.Title(Id(lower), platform::kMaxTitle), "lower window");
}

TEST_F(Win32Ports, ChangesShellWindowsAndPostsMessages) {
  const HWND bar = Make("QmPortsBar", "bar", true);
  const HWND button = Make("QmPortsButton", "start", true, bar);
  desktop.Enable(Id(bar), false);
  EXPECT_FALSE(IsWindowEnabled(bar));
  desktop.Enable(Id(bar), true);
  EXPECT_TRUE(IsWindowEnabled(bar));
  desktop.Show(Id(button), false);
  EXPECT_FALSE(IsWindowVisible(button));
  desktop.SetParent(Id(button), 0);
  EXPECT_EQ(GetAncestor(button, GA_PARENT), GetDesktopWindow());
  desktop.SetParent(Id(button), Id(bar));
  EXPECT_EQ(GetParent(button), bar);
  // A shell window that was not found is 0: the port calls nothing for it, so the system has no
  // invalid handle to refuse and the windows that exist keep their state.
  SetLastError(ERROR_SUCCESS);
  desktop.Show(0, false);
  desktop.Enable(0, false);
  desktop.SetParent(0, Id(bar));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_TRUE(IsWindowEnabled(bar));

  desktop.Post(Id(bar), WM_USER + 7, 3, 4);
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, bar, WM_USER + 7, WM_USER + 7, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(m.lParam, 4);
  desktop.PostSysCommand(Id(bar), platform::kScScreenSave);
  ASSERT_TRUE(PeekMessageA(&m, bar, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, static_cast<WPARAM>(SC_SCREENSAVE));
}

TEST(Win32HookLibraryPort, BindsTheHookLibraryByNameAndFailsWithoutIt) {
  lockdown::win32::Win32HookLibrary library;
  EXPECT_FALSE(library.Load("QM_NO_SUCH_LIBRARY.DLL"));
  EXPECT_FALSE(library.BindEntryPoints());
  EXPECT_EQ(library.GetHookRecPointer(), nullptr);
  // A library without the entry points loads but does not bind.
  ASSERT_TRUE(library.Load("kernel32.dll"));
  EXPECT_FALSE(library.BindEntryPoints());
  library.Free();

  ASSERT_TRUE(library.Load("QM_PELTO_KH.DLL"));
  ASSERT_TRUE(library.BindEntryPoints());
  keyhook::THookRec* record = library.GetHookRecPointer();
  ASSERT_NE(record, nullptr);
  record->HookHandle = 0;
  library.StartKeyboardHook();
  EXPECT_NE(record->HookHandle, 0u);
  library.StopKeyboardHook();
  EXPECT_EQ(record->HookHandle, 0u);
  library.Free();
}

// Refuses, and counts, every window this thread tries to make while it is held.
class WindowRefuser {
 public:
  WindowRefuser() {
    made_ = 0;
    hook_ = SetWindowsHookExA(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
  }
  ~WindowRefuser() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  }
  WindowRefuser(const WindowRefuser&) = delete;
  WindowRefuser& operator=(const WindowRefuser&) = delete;
  bool Active() const { return hook_ != nullptr; }
  int Refused() const { return made_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      ++made_;
      return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline int made_ = 0;
  HHOOK hook_ = nullptr;
};

// The record's name taken by an object of another kind: the library cannot create its mapping.
// Loading it shows nothing (a box there would be shown under the loader's lock, in whatever
// process the hook entered), and the port learns why the record is missing.
TEST(Win32HookLibraryPort, ALibraryThatCannotMapItsRecordShowsNothingAndSaysWhy) {
  const HANDLE squatter = CreateMutexA(nullptr, FALSE, keyhook::kHookRecMappingName);
  ASSERT_NE(squatter, nullptr) << "the name must be free when the test starts";
  lockdown::win32::Win32HookLibrary library;
  {
    WindowRefuser refuser;
    ASSERT_TRUE(refuser.Active());
    ASSERT_TRUE(library.Load("QM_PELTO_KH.DLL"));
    EXPECT_EQ(refuser.Refused(), 0) << "the library tried to show a window while loading";
  }
  ASSERT_TRUE(library.BindEntryPoints());
  EXPECT_EQ(library.GetHookRecPointer(), nullptr);
  EXPECT_EQ(library.RecordFault(), keyhook::HookRecFault::CreateMapping);
  library.Free();
  CloseHandle(squatter);

  // Mapped, the record comes with no fault.
  ASSERT_TRUE(library.Load("QM_PELTO_KH.DLL"));
  ASSERT_TRUE(library.BindEntryPoints());
  EXPECT_NE(library.GetHookRecPointer(), nullptr);
  EXPECT_EQ(library.RecordFault(), keyhook::HookRecFault::None);
  library.Free();
}

}  // namespace
