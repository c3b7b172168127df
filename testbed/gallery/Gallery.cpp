// The list controls gallery: a short drop-down list, a long list paged from 100 000 names held
// in memory, and a check-box list. The window title reports what the controls show, so that
// scripts driving the window with xdotool can read it.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "listctrls/fake/NameSource.h"
#include "listctrls/win32/ComboBoxWin32.h"
#include "listctrls/win32/ItemTipWin32.h"
#include "platform/CallbackErrors.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Focus.h"
#include "ui/Window.h"
#include "ui/WindowDpi.h"

using namespace listctrls;
using namespace listctrls::win32;

namespace {

constexpr UINT_PTR kStatusTimer = 1;

class TfrmGallery : public ui::Form {
 public:
  TfrmGallery() : names_(fake::NameSource::Generated(100000)) {
    Params p;
    p.className = "TfrmGallery";
    p.title = "KX Gallery";
    p.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    p.x = 20;
    p.y = 20;
    p.width = dpi_(720);
    p.height = dpi_(420);
    Create(p);
    Label("Choose program type:", 16, 16);
    ComboOptions shortOptions;
    shortOptions.pieces = "2";
    shortCombo_ =
        std::make_unique<TKXComboBoxWnd>(Handle(), 11, At({16, 36, 200, 24}), shortOptions);
    for (const char* line : {"1^ALPHA PROGRAM", "2^BETA PROGRAM", "3^GAMMA PROGRAM",
                             "4^A PROGRAM WITH A NAME FAR WIDER THAN THIS LIST", "5^DELTA PROGRAM",
                             "6^EPSILON PROGRAM", "7^ZETA PROGRAM", "8^ETA PROGRAM",
                             "9^THETA PROGRAM", "10^IOTA PROGRAM"})
      shortCombo_->Model().List().Add(line);

    Label("PEL ordered by:", 240, 16);
    ComboOptions longOptions;
    longOptions.longList = true;
    longOptions.dropDownCount = 5;
    longOptions.pieces = "2";
    longCombo_ =
        std::make_unique<TKXComboBoxWnd>(Handle(), 12, At({240, 36, 230, 24}), longOptions);
    longCombo_->Model().List().Loaded();
    longCombo_->Model().OnNeedData = [this](TKXComboBox& sender, const std::string& start,
                                            int direction, int) {
      ++requests_;
      sender.SupplyPage(names_.Page(start, direction));
    };

    Label("Checked items:", 496, 16);
    ComboOptions checkOptions;
    checkOptions.pieces = "2";
    checkOptions.checkBoxes = true;
    checkCombo_ =
        std::make_unique<TKXComboBoxWnd>(Handle(), 13, At({496, 36, 200, 24}), checkOptions);
    for (const char* line : {"1^MORNING", "2^AFTERNOON", "3^EVENING", "4^NIGHT"})
      checkCombo_->Model().List().Add(line);

    SetTimer(Handle(), kStatusTimer, 100, nullptr);
  }

  void FocusLong() {
    focus_.SetInitial(longCombo_->Edit());
    SetFocus(longCombo_->Edit());
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // As the programs' forms do: an activation that comes after the focus was set (a busy
    // display activates late) gives the focus back to the control that had it.
    if (focus_.HandleMessage(Handle(), message, wParam)) return 0;
    if (message == WM_TIMER && wParam == kStatusTimer) {
      platform::GuardCallback([&] { ReportStatus(); });
      return 0;
    }
    if (message == WM_DESTROY) {
      KillTimer(Handle(), kStatusTimer);
      PostQuitMessage(0);
      return 0;
    }
    return Form::HandleMessage(message, wParam, lParam);
  }

 private:
  // A place of the 96-DPI design at the display's DPI.
  RECT At(const ui::Box& design) const { return ui::ToRect(dpi_(design)); }

  void Label(const char* text, int x, int y) {
    const RECT r = At({x, y, 200, 16});
    HWND h =
        CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(ui::DialogFontAt(dpi_)), FALSE);
  }

  // The height the control gives its first row; an empty list has no row to tell (the control
  // then answers the default of its font, which no row of ours takes).
  static std::string RowHeight(HWND list) {
    if (SendMessageA(list, LB_GETCOUNT, 0, 0) <= 0) return "-";
    return std::to_string(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  }

  static int HeightOf(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r.bottom - r.top;
  }

  static std::string Rect(HWND w) {
    RECT r{};
    if (w != nullptr) GetWindowRect(w, &r);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
    return buf;
  }

  static std::string Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return std::to_string(start) + "," + std::to_string(end);
  }

  // "KX Gallery|long=<edit>|sel=<start>,<end>|top=<top
  // name>|open=<S><L><C>|pos=<thumb>|sb=<rect>|btn=<rect>|..." The long list's rows: lih= the
  // height the control gives a row, lh= the list's height (rows x lih + 5 at 96 DPI). The tip:
  // tipw= the width it asked for, textw= the width of its text.
  void ReportStatus() {
    TKXListBox& l = longCombo_->Model().List();
    TItemTip* tip = TItemTip::Instance();
    std::string title =
        "KX Gallery|long=" + longCombo_->EditText() + "|sel=" + Selection(longCombo_->Edit()) +
        "|top=" + l.ShownTextAt(l.TopIndex()) +
        "|open=" + (shortCombo_->Model().DropDownOpen() ? "1" : "0") +
        (longCombo_->Model().DropDownOpen() ? "1" : "0") +
        (checkCombo_->Model().DropDownOpen() ? "1" : "0") +
        "|pos=" + std::to_string(l.ScrollPositionOfTop()) + "|held=" + std::to_string(l.Count()) +
        "|requests=" + std::to_string(requests_) +
        "|sb=" + Rect(longCombo_->ListWnd().ScrollBar()) +
        "|btn=" + Rect(longCombo_->DropButton()) + "|sbtn=" + Rect(shortCombo_->DropButton()) +
        "|slist=" + Rect(shortCombo_->ListWnd().Handle()) +
        "|stop=" + std::to_string(shortCombo_->Model().List().TopIndex()) +
        "|cbtn=" + Rect(checkCombo_->DropButton()) +
        "|clist=" + Rect(checkCombo_->ListWnd().Handle()) +
        "|ih=" + std::to_string(l.ItemHeight()) + "|check=" + checkCombo_->EditText() +
        "|tip=" + (tip != nullptr && tip->Showing() ? std::to_string(tip->Index()) : "-") +
        "|lih=" + RowHeight(longCombo_->ListWnd().Handle()) +
        "|lh=" + std::to_string(HeightOf(longCombo_->ListWnd().Handle())) + "|tipw=" +
        std::to_string(tip != nullptr ? tip->AskedRect().right - tip->AskedRect().left : 0) +
        "|textw=" + std::to_string(tip != nullptr ? tip->TextWidth() : 0) + "|";
    if (title != lastTitle_) {
      SetText(title);
      lastTitle_ = title;
    }
  }

  const ui::Dpi dpi_ = ui::SystemDpi();
  fake::NameSource names_;
  std::unique_ptr<TKXComboBoxWnd> shortCombo_, longCombo_, checkCombo_;
  ui::FocusKeeper focus_;
  std::string lastTitle_;
  int requests_ = 0;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ui::Application& app = ui::Application::Instance();
  app.SetTitle("KX Gallery");
  ui::Made<TfrmGallery> form;
  app.SetMainWindow(form.Handle());
  form.Show();
  form.FocusLong();
  app.Run();
  return 0;
}
